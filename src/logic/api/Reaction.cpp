/*
 * Get_Win() wraps the virtual win(), so scripts get NaN where C++ gets a RecordError.
 */
#include "Reaction.h"

#include <QtNumeric>

double Reaction::Get_Win() const
{
    return forScript([this] { return win(); }, qQNaN());
}

double Reaction::win() const
{
    throw RecordError(RecordError::shouldBeOverridden());
}

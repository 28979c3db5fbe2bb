/*
 * Scripts call a wrapper around the virtual method, so one override serves both.
 */
#include "Current_State.h"

bool Current_State::Is_Final_Current_State() const
{
    return forScript([this] { return isFinalCurrentState(); }, false);
}

bool Current_State::isFinalCurrentState() const
{
    throw RecordError(RecordError::shouldBeOverridden());
}

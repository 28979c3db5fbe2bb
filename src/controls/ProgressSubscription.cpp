/*
 * Moves one progress listener from dispatcher to dispatcher and passes its byte counts to a
 * handler.
 */
#include "ProgressSubscription.h"

#include "platform/ProgressEvent.h"

ProgressSubscription::ProgressSubscription(QObject *owner, Handler handler)
    : m_owner(owner)
    , m_handler(std::move(handler))
{
}

ProgressSubscription::~ProgressSubscription()
{
    detach();
}

bool ProgressSubscription::setSource(EventDispatcher *source)
{
    if (source == m_source)
        return false;
    // Must precede the assignment, since detach() removes the listener from whatever m_source
    // still names.
    detach();
    m_source = source;
    if (source) {
        m_listener = source->addEventListener(ProgressEvent::PROGRESS, [this](Event &event) {
            if (auto *progress = qobject_cast<ProgressEvent *>(&event))
                m_handler(progress->bytesLoaded(), progress->bytesTotal());
        }, 0, m_owner);
    }
    return true;
}

void ProgressSubscription::detach()
{
    // A destroyed source has already cleared the QPointer, so just the id is reset.
    if (m_source && m_listener)
        m_source->removeEventListener(m_listener);
    m_listener = 0;
}

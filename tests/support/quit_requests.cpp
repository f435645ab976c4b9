#include "quit_requests.h"

#include "app/lifecycle.h"

namespace olv::test {

QuitRecorder::QuitRecorder()
    : connection_(QObject::connect(&QuitRequests::Instance(), &QuitRequests::Requested,
        [this](int status) { statuses_.push_back(status); }))
{
}

QuitRecorder::~QuitRecorder()
{
    QObject::disconnect(connection_);
    SetQuitting(false);
}

} // namespace olv::test

// Keeps every request to end the run (olv::Quit) made while the object lives.
#pragma once

#include <QMetaObject>

#include <vector>

namespace olv::test {

class QuitRecorder {
public:
    QuitRecorder();
    ~QuitRecorder();
    QuitRecorder(const QuitRecorder&) = delete;
    QuitRecorder& operator=(const QuitRecorder&) = delete;

    // The statuses asked for, in order.
    const std::vector<int>& Statuses() const { return statuses_; }
    void Clear() { statuses_.clear(); }

private:
    std::vector<int> statuses_;
    QMetaObject::Connection connection_;
};

} // namespace olv::test

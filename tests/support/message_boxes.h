// Answers every message box the program shows while the object lives, as a user pressing OK
// would, and keeps what each said.
#pragma once

#include <QObject>
#include <QStringList>

namespace olv::test {

class MessageBoxes : public QObject {
public:
    MessageBoxes();
    ~MessageBoxes() override;
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // The texts of the boxes shown so far, in order.
    const QStringList& Texts() const { return texts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList texts_;
};

} // namespace olv::test

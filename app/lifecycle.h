// Ending the run: every window and handler that quits the application goes through here.
#pragma once

#include <QObject>

namespace olv {

// Quits the application with `status` once control is back in the event loop. Outside the
// event loop there is none to leave (and leaving one would end the next modal loop at once):
// the request is then only told of.
void Quit(int status = 0);

// Tells of every request to end the run as it is made, with its status.
class QuitRequests : public QObject {
    Q_OBJECT
public:
    static QuitRequests& Instance();

signals:
    void Requested(int status);
};

// True from the moment the user asked to quit (the Quit menu item) until the process ends:
// windows that close on the way out then do not ask anything more.
bool IsQuitting();
// The Quit menu item: closes every window, then quits.
void QuitFromUser();
void SetQuitting(bool quitting);

} // namespace olv

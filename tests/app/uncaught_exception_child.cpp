// A program whose event handler raises the exception named on its command line, for the test
// of the framework's last line of defence. It answers the message box by itself, prints its
// text, saves a picture of it, and lets the application end as it will.
#include "app/framework_application.h"
#include "base/exceptions.h"
#include "tests/support/screenshot.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    olv::FrameworkApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    QTimer::singleShot(0, [kind] {
        if (kind == "nil")
            throw olv::NilObjectException("nothing there");
        if (kind == "derived")
            throw olv::RegExSearchPatternException();
        throw std::logic_error("foreign");
    });

    // The box is modal: look for it from the event loop it runs.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("%s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            olv::test::SaveScreenshot(*box, QStringLiteral("uncaught-exception"));
            box->accept();
        }
    });
    answer.start(20);

    const int status = app.exec();
    std::printf("exit %d\n", status);
    return status;
}

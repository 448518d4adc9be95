/*
 * Owns the QApplication, keeps the global Application pointer, and routes every exception that
 * escapes Qt's event dispatch to the error report. Initialize makes that report a modal box titled
 * with the application name. CreateForm picks the main form, and Run marks that form so that
 * closing it can end the loop started by exec.
 */
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Form.h"

TApplication* Application = nullptr;

namespace {

// The last line of defence: a failure that got past the handlers still reaches the error report.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        // result stays false when the dispatch does not finish, so an event whose handler failed
        // counts as not handled.
        RunReportingErrors([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

void ShowErrorBox(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromStdString(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), FQApplication(std::make_unique<GuardedApplication>(argc, argv))
{
    Application = this;
}

// Deletes the last owned component each time. Each component removes itself from the list, so the
// count falls to zero.
TApplication::~TApplication()
{
    // The forms' widgets must go before the QApplication does.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    SetErrorReporter(nullptr);
    // The global is cleared only while it still points here, so another TApplication that replaced
    // it is left alone.
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    SetErrorReporter(ShowErrorBox);
}

void TApplication::SetDesktopId(const std::string& id)
{
    const QString name = QString::fromStdString(id);
    QGuiApplication::setDesktopFileName(name);
    // The theme icon is tried first. An id a.b.c falls back to the built-in resource
    // :/icons/a.b.c.svg.
    QApplication::setWindowIcon(QIcon::fromTheme(name, QIcon(":/icons/" + name + ".svg")));
}

void TApplication::SetTitle(const std::string& title)
{
    QApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::Run()
{
    if (FMainForm) {
        // Closing this widget can end exec once no other quit-on-close window is open.
        FMainForm->Widget(PlatformOnly())->setAttribute(Qt::WA_QuitOnClose, true);
        FMainForm->Show();
    }
    QApplication::exec();
}

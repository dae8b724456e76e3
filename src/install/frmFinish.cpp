#include "frmFinish.h"

#include "platform/BoundedRead.h"
#include "platform/Platform.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "ui_frmFinish.h"

#include <QUrl>

frmFinish::frmFinish(const shell::WindowContext& ctx, QWidget* owner, const run::Message& ending)
    : QDialog(owner), ctx_(ctx), ui(std::make_unique<Ui::frmFinish>())
{
    ui->setupUi(this);
    setWindowTitle(run::part(run::Part::FinishTitle));
    const qsizetype cut = ending.text.indexOf(QLatin1Char('\n'));
    ui->Label1->setText(ending.text.left(cut));
    ui->Label3->setText(cut < 0 ? QString() : ending.text.mid(cut + 1));
    ui->Check1->setText(run::part(run::Part::FinishReadMe));
    ui->Command1->setText(run::part(run::Part::FinishExit));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(393, 205);
    ui->imgHeader->setBand(QColor(255, 255, 255), QColor(214, 224, 240));
    ui->imgHeader->setTitle(run::part(run::Part::ProductName), 24, Qt::black, QColor(241, 179, 97));
    connect(ui->Command1, &QPushButton::clicked, this, &frmFinish::Command1_Click);
    ui->Command1->setFocus();
}

frmFinish::~frmFinish() = default;

void frmFinish::Command1_Click()
{
    if (ui->Check1->isChecked())
        install::openReadMe(ctx_, this);
    done(QDialog::Accepted);
}

void frmFinish::reject() { Command1_Click(); }

namespace install {

void openReadMe(const shell::WindowContext& ctx, QWidget* owner)
{
    platform::Workstation& ws = ctx.ws;
    const QString readMe = ctx.APath + QStringLiteral("\\ProcitajMe.txt");
    // Only a regular file of a sensible size goes to the viewer: a FIFO or a
    // device in its place would hold the viewer for good.
    if (!modFonts::FileExists(ws, readMe) || !ws.files->readFile(readMe, platform::limits::kDocument)) {
        const run::Message m = run::say(run::Say::ReadMeMissing, {readMe});
        ctx.messages.notice(owner, m.icon, m.text);
        return;
    }
    // The path is one argument of its own, never a piece of a command line,
    // so spaces and any other characters in it reach the viewer whole.
    const std::shared_ptr<platform::ProgramHandle> notepad =
        ws.programs->start(QStringLiteral("notepad.exe"), {readMe});
    if (notepad && notepad->started())
        return;
    const QString unix = ws.paths->toUnix(readMe);
    if (!unix.isEmpty() && ws.programs->openUrl(QUrl::fromLocalFile(unix).toString()))
        return;
    // Say why: above all when what is missing is Wine, which runs Notepad.
    const QString why =
        notepad && notepad->error().failed() ? QLatin1Char('\n') + run::failureText(notepad->error()) : QString();
    const run::Message m = run::say(run::Say::ReadMeNotOpened, {readMe, why});
    ctx.messages.notice(owner, m.icon, m.text);
}

}  // namespace install

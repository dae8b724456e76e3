#include "frmFinish.h"

#include "platform/BoundedRead.h"
#include "platform/Platform.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "ui_frmFinish.h"

#include <QUrl>

frmFinish::frmFinish(const shell::WindowContext& ctx, QWidget* owner)
    : QDialog(owner), ctx_(ctx), ui(std::make_unique<Ui::frmFinish>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(393, 205);
    ui->imgHeader->setBand(QColor(255, 255, 255), QColor(214, 224, 240));
    ui->imgHeader->setTitle(QStringLiteral("Tarvel 04"), 24, Qt::black, QColor(241, 179, 97));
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
        ctx.messages.notice(owner, shell::Icon::Exclamation,
                            QStringLiteral("Fajl %1 nije pronadjen.").arg(readMe));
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
    QString text = QStringLiteral("Fajl %1 nije moguce otvoriti.").arg(readMe);
    if (notepad && !notepad->error().isEmpty())
        text += QStringLiteral("\n") + notepad->error();
    ctx.messages.notice(owner, shell::Icon::Exclamation, text);
}

}  // namespace install

#include "app/login_dialog.h"
#include "ui_login_dialog.h"

#include "app/backup.h"
#include "app/login.h"
#include "core/app_state.h"
#include "platform/platform.h"
#include "widgets/message_boxes.h"

namespace {

void offerPatchbase(const QString &databaseVersion)
{
    const QString question =
        "ბაზის და პროგრამის ვერსია არ ემთხვევა.\nპროგრამის ვერსია: " + QCoreApplication::applicationVersion()
        + "   ბაზის ვერსია: " + databaseVersion + "\nთუ გსურთ განახლება დააჭირეთ ღილაკს 'YES'";
    if (askYesOrNo(nullptr, box_title::product, question))
        platform::startDetached(platform::programPath(QCoreApplication::applicationDirPath(), "Patchbase"), {""});
}

} // namespace

UserLoginDlg::UserLoginDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui_UserLoginDlg>())
{
    ui->setupUi(this);
    const UserList users = listUsers(*appState);
    lastUserUid = users.lastUid;
    ui->faf_2->addItems(users.names);
    ui->faf_2->setCurrentIndex(users.lastIndex);
    ui->lineEdit_2->setFocus();
    ui->pushButton_2->raise();
}

UserLoginDlg::~UserLoginDlg() = default;

int UserLoginDlg::exec()
{
    const QString databaseVersion = appState->setting(setting::version);
    if (databaseVersion == QCoreApplication::applicationVersion())
        return QDialog::exec();
    offerPatchbase(databaseVersion);
    return Rejected;
}

bool UserLoginDlg::User_Searched(const QString &name, const QString &password)
{
    if (!ensureOpen(appState->database))
        return false;
    if (logIn(*appState, name, password))
        return true;
    showInformation(this, box_title::error, "მომხმარებლის სახელი ან პაროლი არასწორია");
    return false;
}

void UserLoginDlg::on_Log_In_clicked()
{
    if (!User_Searched(ui->faf_2->currentText(), ui->lineEdit_2->text()))
        return;
    // The desk can work without the day's copy, and the cashier is told that there is none.
    if (const auto backedUp = backUpDatabase(*appState); !backedUp)
        showWarning(this, box_title::attention, backedUp.error().text);
    markLastUser(*appState, lastUserUid);
    accept();
}

void UserLoginDlg::on_Log_Out_clicked()
{
    reject();
}

void UserLoginDlg::on_pushButton_2_pressed()
{
    ui->lineEdit_2->setEchoMode(QLineEdit::Normal);
}

void UserLoginDlg::on_pushButton_2_released()
{
    ui->lineEdit_2->setEchoMode(QLineEdit::Password);
}

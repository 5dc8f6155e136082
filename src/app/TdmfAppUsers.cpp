/*
 * Manages the app_users table through one query. Its fields get labels, sizes and flags, and three
 * calculated fields show the active, administrator and password-set flags as text. New rows start
 * active, non-administrator and with the digest of an empty password. Before a post the login is
 * trimmed and checked against other users without regard to letter case. Posting and deleting are
 * refused when they would leave no active administrator. isLastAdministrator reads the stored
 * rows, not the edited buffer, so the checks compare the change with what is saved.
 */
#include "app/TdmfAppUsers.h"

#include "app/AppUser.h"
#include "forms/DataHelpers.h"
#include "platform/Messages.h"
#include "platform/data/TableDef.h"

#include <QSqlQuery>

namespace {

// "%1": what can't be done, with the login.
const QString kLastAdministrator =
    QStringLiteral("Nie można %1: jest to jedyny aktywny administrator aplikacji.");

} // namespace

TdmfAppUsers::TdmfAppUsers(Connection& connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      qryAppUsers_(new Query(connection, this)),
      auId_(qryAppUsers_->field(QStringLiteral("AU_ID"))),
      auLogin_(qryAppUsers_->field(QStringLiteral("AU_LOGIN"))),
      auPw_(qryAppUsers_->field(QStringLiteral("AU_PW"))),
      auActive_(qryAppUsers_->field(QStringLiteral("AU_ACTIVE"))),
      auAdministrator_(qryAppUsers_->field(QStringLiteral("AU_ADMINISTRATOR"))) {
    Query& q = *qryAppUsers_;
    q.setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM app_users")});
    ApplyTableDef(q, TableDef{QStringLiteral("app_users"),
                              QStringLiteral("AU_ID"),
                              {QStringLiteral("AU_LOGIN"), QStringLiteral("AU_PW"),
                               QStringLiteral("AU_FIRST_NAME"), QStringLiteral("AU_LAST_NAME"),
                               QStringLiteral("AU_ACTIVE"), QStringLiteral("AU_ADMINISTRATOR"),
                               QStringLiteral("AU_NOTE"), QStringLiteral("AU_BUSINESS_ROLE")},
                              {}});

    auId_.setLabel(QStringLiteral("Nr sys.")).setReadOnly();
    auLogin_.setLabel(QStringLiteral("Kod użytkownika")).setSize(16);
    // The password column holds a digest and stays hidden; clc_f_jest_pw shows only whether one is
    // set.
    auPw_.setLabel(QStringLiteral("Hasło")).setSize(48).setVisible(false);
    q.field(QStringLiteral("AU_FIRST_NAME")).setLabel(QStringLiteral("Imię")).setSize(16);
    q.field(QStringLiteral("AU_LAST_NAME")).setLabel(QStringLiteral("Nazwisko")).setSize(32).setRequired();
    auActive_.setLabel(QStringLiteral("Aktywny")).setRequired().setVisible(false);
    auAdministrator_.setLabel(QStringLiteral("Administrator")).setRequired().setVisible(false);
    q.field(QStringLiteral("AU_NOTE")).setLabel(QStringLiteral("Uwagi")).setSize(128);
    q.field(QStringLiteral("AU_BUSINESS_ROLE")).setLabel(QStringLiteral("Funkcja")).setSize(64);
    Field& clcActive =
        q.addCalculatedField(QStringLiteral("clc_active"), FieldType::String, 1).setLabel(QStringLiteral("Aktywny"));
    Field& clcAdministrator = q.addCalculatedField(QStringLiteral("clc_administrator"), FieldType::String, 1)
                                  .setLabel(QStringLiteral("Administrator"));
    Field& clcPassword = q.addCalculatedField(QStringLiteral("clc_f_jest_pw"), FieldType::String, 1)
                             .setLabel(QStringLiteral("Ust. hasło"));
    // Each calculation turns the integer flags into FlagText, with any non-zero value counting as
    // set; the password flag is set unless PasswordNotSet holds for the stored digest.
    q.onCalcFields += [this, &clcActive, &clcAdministrator, &clcPassword](Query&) {
        clcActive.setValue(FlagText(auActive_.asInteger() != 0));
        clcAdministrator.setValue(FlagText(auAdministrator_.asInteger() != 0));
        clcPassword.setValue(FlagText(!PasswordNotSet(auPw_.asString())));
    };

    WireRecordErrors(q, QStringLiteral("Użytkownika aplikacji"), QStringLiteral("Użytkownik aplikacji"));

    q.afterInsert += [this](Query&) {
        auActive_.setValue(1);
        auAdministrator_.setValue(0);
        // A new user has no password yet and signs in with an empty one until it is set.
        auPw_.setValue(PasswordDigest(QString()));
    };
    q.beforePost += [this](Query&) { checkBeforePost(); };
    q.beforeDelete += [this](Query&) { checkBeforeDelete(); };
}

// Only the digest of the password goes into the current record; the plain text is not kept.
void TdmfAppUsers::SetPassword(const QString& password) {
    auPw_.setValue(PasswordDigest(password));
}

bool TdmfAppUsers::isLastAdministrator(int id, QString* storedLogin) {
    // Looks up the stored row, not the edited values, and finds it only if it is an active
    // administrator.
    QSqlQuery stored = connection_.run(
        QStringLiteral(
            "SELECT au_login FROM app_users WHERE au_id = ? AND au_active <> 0 AND au_administrator <> 0"),
        {id});
    if (!stored.next())
        return false;
    if (storedLogin)
        *storedLogin = stored.value(0).toString();
    QSqlQuery others = connection_.run(
        QStringLiteral(
            "SELECT COUNT(*) FROM app_users WHERE au_id <> ? AND au_active <> 0 AND au_administrator <> 0"),
        {id});
    // True only when that row exists and no other active administrator remains: with users 1 and 3
    // both active administrators, checking 3 counts user 1 and gives false.
    return others.next() && others.value(0).toInt() == 0;
}

void TdmfAppUsers::checkBeforePost() {
    const QString typed = auLogin_.asString().trimmed();
    if (typed.isEmpty()) {
        AppMessages().error(QStringLiteral("Podaj kod użytkownika."));
        Abort();
    }
    // The trimmed login is written back, so "  jan " is saved as "jan".
    if (typed != auLogin_.asString())
        auLogin_.setValue(typed);
    const int id = int(auId_.asInteger());

    // The table's unique key tells capitals from small letters; two logins that differ only so would
    // be two users that nobody can tell apart when signing in.
    QSqlQuery logins =
        connection_.run(QStringLiteral("SELECT au_login FROM app_users WHERE au_id <> ?"), {id});
    while (logins.next())
        if (logins.value(0).toString().trimmed().compare(typed, Qt::CaseInsensitive) == 0) {
            AppMessages().error(
                QStringLiteral("Kod użytkownika %1 jest już używany przez innego użytkownika.")
                    .arg(logins.value(0).toString().trimmed()));
            Abort();
        }

    QString storedLogin;
    // The remaining checks matter only when the saved row is the sole active administrator.
    if (!isLastAdministrator(id, &storedLogin))
        return;
    const bool active = auActive_.asInteger() != 0;
    const bool administrator = auAdministrator_.asInteger() != 0;
    QString what;
    // The first matching change is reported: disabling, then dropping the administrator flag, then
    // renaming. The rename test is case-sensitive, so changing "Admin" to "admin" is refused as
    // well.
    if (!active)
        what = QStringLiteral("wyłączyć użytkownika %1");
    else if (!administrator)
        what = QStringLiteral("odebrać uprawnień administratora użytkownikowi %1");
    else if (typed != storedLogin)
        what = QStringLiteral("zmienić kodu użytkownika %1");
    if (what.isEmpty())
        return;
    AppMessages().error(kLastAdministrator.arg(what.arg(storedLogin)));
    Abort();
}

void TdmfAppUsers::checkBeforeDelete() {
    QString storedLogin;
    // Deleting the sole active administrator is refused with the same message.
    if (isLastAdministrator(int(auId_.asInteger()), &storedLogin)) {
        AppMessages().error(kLastAdministrator.arg(QStringLiteral("usunąć użytkownika %1").arg(storedLogin)));
        Abort();
    }
}

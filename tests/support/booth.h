#pragma once

#include "core/app_state.h"

#include <QTemporaryDir>

#include <memory>

/// The schema and every row of every table of a database, each as text that tells its type: what a write that fails
/// must leave as it was. The rows of a table are sorted.
QStringList dumpOf(const QString &databaseFile);

/// A fresh installation as the working directory, with a first database and its loaded `appState`.
/// The clock stands at `Booth::opening`, the work day is open, and the cashier is logged in with all rights.
class Booth
{
public:
    static const QDateTime opening; ///< 15 March 2024, 10:30:00
    static constexpr char cashier[] = "nino";
    static constexpr char password[] = "მზიანი-დილა";
    static constexpr char expensePassword[] = "xarji-77";
    static constexpr char pointName[] = "შპს ოქროს ლარი";
    static constexpr char pointAddress[] = "თბილისი, ლესელიძის 12";
    static constexpr char licenseNumber[] = "0412-2071";

    Booth();
    ~Booth();

    /// Throws the state away and loads it from the database, as the next start would.
    void restart();

    QString path(const QString &name = {}) const;

    /// Runs a statement that must succeed, and gives each row as its values joined by "|".
    QStringList sql(const QString &statement, const Bindings &bindings = {}) const;
    QString value(const QString &statement) const { return sql(statement).value(0); }

    /// Makes statements such as "insert on Cash" fail with the text "injected", until `repair`.
    void failOn(const QString &event, const QString &condition = "1") const;
    /// Lets every statement pass and the commit fail, because another connection is reading.
    void failCommits();
    void repair();
    /// Closes the connection and points it into a folder that does not exist, so that it no longer opens.
    void loseDatabase() const;

    void set(const QString &key, const QString &value) const;

    // These write straight into the tables; `restart` shows the result to the screens.

    struct Cash
    {
        int currency;
        double amount;
    };
    struct Details
    {
        int customer = 0;
        ExpenseKind expense = ExpenseKind::None;
        QString reason = {};
    };
    void setRates(int currency, double buy, double sell) const;
    int addCustomer(const Identity &identity) const;
    /// `moment` is ISO text. Returns the receipt number.
    int addOperation(const QString &moment, OperationKind kind, const QVector<Cash> &cash,
                     const Details &details) const;
    int addOperation(const QString &moment, OperationKind kind, const QVector<Cash> &cash) const;

private:
    class Reader;

    QTemporaryDir m_folder;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Reader> m_reader;
};

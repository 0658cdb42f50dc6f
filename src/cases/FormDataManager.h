#pragma once
#include <QList>
#include <QString>

#include "cases/FormDataModel.h"

class SQLiteDatabase;

// The drafts of work orders in the table "FormData" of the app's database. Drafts belong to
// the user who saved them: the lookups, the update and the delete by case act on the
// signed-in user's rows only (the stored "userID"), so one user never opens, overwrites or
// removes another's draft on a shared device. Every value is bound, never spliced into SQL.
class FormDataManager {
public:
    FormDataManager() = delete;

    // Creates the table when it is missing.
    static void checkTableCreatedInDb(SQLiteDatabase* db);
    // Inserts the draft as a new row; false when the insert failed (no case id, no database).
    static bool saveFormDataModel(const FormDataModel& model);
    // Replaces the answers of the case's rows saved by the model's user; true when the
    // statement ran (also when no row matched), false without a table or database.
    static bool updateFormDataForOrder(const FormDataModel& model);
    // The draft of the model's case and user: its answers replace those of the one row the
    // case has for the user, or make that row; in one write, so that two processes saving
    // the same case still leave one row. False when it could not be saved.
    static bool saveDraft(const FormDataModel& model);
    // The signed-in user's drafts of a case, in table order; empty when none or on failure.
    static QList<FormDataModel> fetchFormDataWithOrderID(const QString& orderID);
    // Every draft saved by a user.
    static QList<FormDataModel> fetchFormDataWithUserID(const QString& userID);
    // Removes the signed-in user's drafts of a case.
    static bool deleteFormDataForOrder(const QString& orderID);
    // Removes every draft of the signed-in user.
    static bool deleteFormDataTable();

private:
    static QList<FormDataModel> fetch(const QString& sql, const QVariantList& arguments);
};

/*
 * Keeps work-order drafts in the FormData table of the database that VTDataBase hands out, binding
 * every value and turning null texts into SQL NULL with orNull. Writes go through
 * runDraftStatement, which logs a failed statement under "vantiro.cases" and returns false. Reads
 * go through fetch, which turns rows back into FormDataModel values. Saving and deleting create
 * the table first, so they also work on a fresh database. saveDraft wraps an update and a
 * conditional insert in one immediate transaction, so each case and user keeps a single row.
 */
#include "cases/FormDataManager.h"

#include "platform/LogCategories.h"
#include "services/AppKeys.h"
#include "services/SQLiteDatabase.h"
#include "services/VTDataBase.h"

Q_LOGGING_CATEGORY(lcCases, "vantiro.cases")

namespace {
// The signed-in user, a null text when none is stored (bound as NULL).
QVariant signedInUser() {
    // With no user stored this is NULL, and the "userID IS ?" tests below then match drafts that
    // were saved without a user.
    return SQLiteDatabase::orNull(storedText(StoredKey::kUserID));
}

bool runDraftStatement(const QString& sql, const QVariantList& arguments) {
    SQLiteDatabase* db = VTDataBase::database();
    const bool ok = db->executeUpdate(sql, arguments);
    if (!ok) qCInfo(lcCases) << "draft statement failed:" << db->lastErrorMessage();
    return ok;
}
}  // namespace

// IF NOT EXISTS makes this a no-op once the table exists; its result is ignored, so a failure
// shows up only in the statement that follows.
void FormDataManager::checkTableCreatedInDb(SQLiteDatabase* db) {
    db->executeUpdate(
        "CREATE  TABLE  IF NOT EXISTS 'FormData' ('orderID' VARCHAR NOT NULL,'userID' "
        "VARCHAR,'bussinessDataStr' VARCHAR)");
}

bool FormDataManager::saveFormDataModel(const FormDataModel& model) {
    checkTableCreatedInDb(VTDataBase::database());
    return runDraftStatement(
        "INSERT INTO 'FormData' ('orderID','userID','bussinessDataStr') VALUES (?,?,?)",
        {SQLiteDatabase::orNull(model.orderID), SQLiteDatabase::orNull(model.userID),
         SQLiteDatabase::orNull(model.bussinessDataStr)});
}

bool FormDataManager::updateFormDataForOrder(const FormDataModel& model) {
    // userID uses IS so that a NULL user matches rows stored with NULL; orderID uses =, so a null
    // case id matches no row.
    return runDraftStatement(
        "update FormData set bussinessDataStr=? where orderID=? and userID IS ?",
        {SQLiteDatabase::orNull(model.bussinessDataStr), SQLiteDatabase::orNull(model.orderID),
         SQLiteDatabase::orNull(model.userID)});
}

bool FormDataManager::saveDraft(const FormDataModel& model) {
    SQLiteDatabase* db = VTDataBase::database();
    checkTableCreatedInDb(db);
    // Held for writing from the start: no other connection (another process on the same
    // home) can insert the case's draft between the update and the insert.
    if (!runDraftStatement("BEGIN IMMEDIATE", {})) return false;
    // The case and the user are each bound twice in the insert: once as the new values, and once
    // in its NOT EXISTS check.
    const QVariantList owner = {SQLiteDatabase::orNull(model.orderID),
                                SQLiteDatabase::orNull(model.userID)};
    // The steps short-circuit: a failed update skips the insert and the COMMIT. The insert adds a
    // row only when none exists for this case and user, so a first save inserts and a second save
    // only updates that row.
    const bool saved =
        updateFormDataForOrder(model) &&
        runDraftStatement(
            "INSERT INTO 'FormData' ('orderID','userID','bussinessDataStr') SELECT ?,?,? WHERE "
            "NOT EXISTS (SELECT 1 FROM FormData WHERE orderID=? and userID IS ?)",
            owner + QVariantList{SQLiteDatabase::orNull(model.bussinessDataStr)} + owner) &&
        runDraftStatement("COMMIT", {});
    // Any failed step after BEGIN rolls back, so the transaction doesn't stay open on the shared
    // connection; the rollback's own result is not checked.
    if (!saved) db->executeUpdate("ROLLBACK");
    return saved;
}

// A null case id matches nothing here. The user side uses IS, so a signed-out session sees only
// drafts that were stored without a user.
QList<FormDataModel> FormDataManager::fetchFormDataWithOrderID(const QString& orderID) {
    return fetch("select * from FormData where orderID = ? and userID IS ?",
                 {SQLiteDatabase::orNull(orderID), signedInUser()});
}

QList<FormDataModel> FormDataManager::fetchFormDataWithUserID(const QString& userID) {
    // The test is = rather than IS, so a null user finds no drafts at all.
    return fetch("select * from FormData where userID = ?", {SQLiteDatabase::orNull(userID)});
}

bool FormDataManager::deleteFormDataForOrder(const QString& orderID) {
    checkTableCreatedInDb(VTDataBase::database());
    return runDraftStatement("delete from FormData where orderID = ? and userID IS ?",
                             {SQLiteDatabase::orNull(orderID), signedInUser()});
}

bool FormDataManager::deleteFormDataTable() {
    checkTableCreatedInDb(VTDataBase::database());
    // The test is = here too, so with no signed-in user nothing is deleted.
    return runDraftStatement("delete from FormData where userID = ?", {signedInUser()});
}

QList<FormDataModel> FormDataManager::fetch(const QString& sql, const QVariantList& arguments) {
    QList<FormDataModel> models;
    SQLiteDatabase* db = VTDataBase::database();
    // A database that won't open and a failed query both give an empty list, the same result as
    // having no drafts.
    if (!db->open()) return models;
    const auto rows = db->executeQuery(sql, arguments);
    if (!rows) return models;
    for (const QVariantMap& row : *rows) {
        FormDataModel model;
        // A SQL NULL column reads back as a null QString, matching what orNull stored, so nulls
        // survive a save followed by a fetch.
        const auto read = [&row](const char* column) {
            const QVariant value = row.value(QLatin1String(column));
            return value.isNull() ? QString() : value.toString();
        };
        model.orderID = read("orderID");
        model.userID = read("userID");
        model.bussinessDataStr = read("bussinessDataStr");
        models.append(model);
    }
    return models;
}

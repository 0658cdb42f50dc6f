#pragma once
#include <memory>

class SQLiteDatabase;
template <class T>
class SingleInstance;

// Holds the app's one connection to "VantiroSQL.sqlite" in Documents, made and opened on
// first use and kept for the rest of the process. The draft and download tables run their
// statements on it. When the file cannot be opened the connection stays closed and every
// statement on it fails.
class VTDataBase {
public:
    static VTDataBase* shareInstance();
    static void resetForTesting();
    // The connection of the one instance.
    static SQLiteDatabase* database() { return shareInstance()->getDataBase(); }

    SQLiteDatabase* getDataBase() const { return myDatabase.get(); }

private:
    friend class SingleInstance<VTDataBase>;
    VTDataBase();
    ~VTDataBase();
    std::unique_ptr<SQLiteDatabase> myDatabase;
};

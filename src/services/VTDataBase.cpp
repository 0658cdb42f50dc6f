/*
 * Keeps one VTDataBase, made lazily through SingleInstance, which owns a SQLiteDatabase on a file
 * in Documents.
 */
#include "services/VTDataBase.h"

#include "platform/Home.h"
#include "platform/SingleInstance.h"
#include "services/SQLiteDatabase.h"

VTDataBase* VTDataBase::shareInstance() {
    return SingleInstance<VTDataBase>::get([] { return new VTDataBase(); });
}

void VTDataBase::resetForTesting() {
    SingleInstance<VTDataBase>::reset();
}

VTDataBase::VTDataBase()
    : myDatabase(std::make_unique<SQLiteDatabase>(Home::documents() + "/VantiroSQL.sqlite")) {
    // The connection is opened once, when the instance is first made.
    myDatabase->open();
}

VTDataBase::~VTDataBase() = default;

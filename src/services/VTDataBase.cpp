#include "services/VTDataBase.h"

#include "platform/Home.h"
#include "platform/Singletons.h"
#include "services/SQLiteDatabase.h"

namespace {
VTDataBase*& instance() {
    static VTDataBase* value = nullptr;
    return value;
}
}  // namespace

VTDataBase* VTDataBase::shareInstance() {
    if (!instance()) {
        instance() = new VTDataBase();
        Singletons::registerReset(&VTDataBase::resetForTesting);
    }
    return instance();
}

void VTDataBase::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

VTDataBase::VTDataBase()
    : myDatabase(std::make_unique<SQLiteDatabase>(Home::documents() + "/VantiroSQL.sqlite")) {
    myDatabase->open();
}

VTDataBase::~VTDataBase() = default;

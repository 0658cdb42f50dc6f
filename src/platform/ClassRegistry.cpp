#include "platform/ClassRegistry.h"

namespace {
QHash<QString, ClassRegistry::Factory>& factories() {
    static QHash<QString, ClassRegistry::Factory> value;
    return value;
}
}  // namespace

namespace ClassRegistry {
void registerClass(const QString& name, Factory factory) { factories().insert(name, factory); }
ViewController* create(const QString& name) {
    auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}
}  // namespace ClassRegistry

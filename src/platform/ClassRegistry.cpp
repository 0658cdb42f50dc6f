/*
 * Keeps factories by name in one function-local hash. Registering a taken name replaces its
 * factory, and create calls the stored factory afresh on each call.
 */
#include "platform/ClassRegistry.h"

namespace {
QHash<QString, ClassRegistry::Factory>& factories() {
    static QHash<QString, ClassRegistry::Factory> value;
    return value;
}
}  // namespace

namespace ClassRegistry {
void registerClass(const QString& name, const Factory& factory) {
    factories().insert(name, factory);
}
ViewController* create(const QString& name) {
    auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}
Factory factory(const QString& name) {
    return factories().value(name);
}
void unregisterClass(const QString& name) {
    factories().remove(name);
}
}  // namespace ClassRegistry

#pragma once
#include <QHash>
#include <QString>
#include <functional>

class ViewController;

// Makes screens from their class names, as the tab bar builds its tabs.
namespace ClassRegistry {
using Factory = std::function<ViewController*()>;
void registerClass(const QString& name, const Factory& factory);
// A new instance of the named class, or nullptr when no such class is registered.
ViewController* create(const QString& name);
// The factory of the named class, empty when none is registered.
Factory factory(const QString& name);
void unregisterClass(const QString& name);

template <class T>
void registerClass(const QString& name) {
    registerClass(name, [] { return new T(); });
}
}  // namespace ClassRegistry

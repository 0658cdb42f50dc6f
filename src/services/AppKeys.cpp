/*
 * Reads a value stored in the standard user defaults by key, as text or as a whole number.
 */
#include "services/AppKeys.h"

#include "platform/JsonValue.h"
#include "platform/UserDefaults.h"

QString storedText(const char* key) {
    return UserDefaults::standardUserDefaults().stringForKey(QLatin1String(key));
}

qint64 storedInteger(const char* key) {
    return JsonValue::integerValue(storedText(key));
}

#pragma once
#include <QLoggingCategory>
#include <QString>

// A library loaded at run time, once, from next to the program (unless a test names another
// file); its entry point makes the factory through which the app uses it. The library is
// never unloaded: what it made keeps threads and objects until the process ends.
class RuntimeModule {
public:
    using Category = const QLoggingCategory& (*)();

    // `fileName`: the library's file name; `what`: the factory's name in messages.
    RuntimeModule(const char* fileName, const char* what, Category category);

    // The factory, loading the library now if no load was tried yet; null when it cannot be
    // loaded (the reason is logged once and kept in errorString()). `Factory` names its
    // entry point's symbol (kEntryPoint) and type (EntryPoint).
    template <class Factory>
    Factory* factory() {
        if (!tried_) {
            const auto entry =
                reinterpret_cast<typename Factory::EntryPoint>(resolve(Factory::kEntryPoint));
            factory_ = entry ? entry() : nullptr;
            finish(entry != nullptr);
        }
        return static_cast<Factory*>(factory_);
    }

    bool tried() const { return tried_; }
    bool isLoaded() const { return factory_ != nullptr; }
    QString errorString() const { return error_; }
    // The library's file: next to the program unless set.
    QString libraryPath() const;
    // Where the next load looks for the library; forgets a failed or done load (a loaded
    // library stays in the process and is found again).
    void setLibraryPath(const QString& path);
    // Forgets a failed or done load, so the next factory() loads anew from the same file.
    void forgetLoad();

private:
    QFunctionPointer resolve(const char* entryPoint);
    void finish(bool resolved);

    const char* fileName_;
    const char* what_;
    Category category_;
    QString path_;
    bool tried_ = false;
    void* factory_ = nullptr;
    QString error_;
};

#pragma once
#include <QString>

class WebEngineFactory;

// Loads the web engine's library the first time a web page is made, so that a start which
// shows no web page never pays for the engine. The library lies next to the program.
class WebEngine {
public:
    // What the engine needs of the process, set once before the application is made: its
    // GL contexts shared with the application's, and for a process of root its sandbox off
    // (the engine refuses to start as root with its sandbox on, and ends the process). Every
    // other user keeps the sandbox.
    static void prepareProcess();
    // The engine, loaded now if it was not yet; null when its library cannot be loaded
    // (the reason is logged and kept in errorString()).
    static WebEngineFactory* factory();
    // Whether the engine has been loaded, without loading it.
    static bool isLoaded();
    static QString errorString();
    // The library's file: next to the program unless set.
    static QString libraryPath();
    // Where the next load looks for the library; forgets a failed or done load (a loaded
    // library stays in the process and is found again).
    static void setLibraryPathForTesting(const QString& path);
};

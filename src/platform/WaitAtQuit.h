#pragma once
#include <stop_token>

class QThreadPool;

// The app's thread pools at quit. As the application's event loop ends, long work is asked to
// stop (quitStopToken) and the pools' work is waited for, every pool within one shared bound
// (kQuitWaitMs from the loop's end): a worker still running when the application object is
// destroyed would use what goes with it (the fonts and the painter state a picture or a text
// is drawn with). Work that goes on past the bound ends with the process: leaveIfWorkGoesOn.

// How long the pools' running work is waited for at quit, all pools together.
inline constexpr int kQuitWaitMs = 1000;

// The pool's running work is waited for as the event loop ends, within the shared bound; with
// `dropQueued`, work not yet started is dropped.
void waitAtQuit(QThreadPool* pool, bool dropQueued = false);
// Every piece of the pool's work, queued or running, is finished as the event loop ends,
// however long that takes: writes that must reach the disk.
void finishAtQuit(QThreadPool* pool);

// Asked to stop as the event loop ends: long work checks it between its pieces and stops.
std::stop_token quitStopToken();

// Called once the event loop has ended with `code`. When some pool's work went on past the
// wait at quit, the process ends here with `code`, at once and without destroying the
// application's objects, which that work may still be using (the process's locks and files
// go with it); otherwise it returns and the application ends as usual.
void leaveIfWorkGoesOn(int code);

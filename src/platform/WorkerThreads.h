#pragma once

class QThreadPool;

// The threads the app's own long work runs on (reading, drawing and scaling large pictures,
// compressing photos), as many as there are processors; they end with the event loop. Not Qt's
// shared pool: the GUI thread hands that one the parts of a large fill or picture conversion
// while it paints and waits for them, so long work queued there would hold the screen up.
QThreadPool* workerThreads();

// A new pool of one thread, whose work runs one piece after another and ends with the event
// loop: a lane of its own for short work (reads) that must not wait behind long work.
QThreadPool* newSingleThread();

#pragma once

class QThreadPool;

// The pool's work ends as the application's event loop ends, before the application object
// is destroyed: a worker still running then would use what goes with it (the fonts and the
// painter state a picture or a text is drawn with). With `dropQueued`, work not yet started
// is dropped; running work is always waited for.
void waitAtQuit(QThreadPool* pool, bool dropQueued = false);

/*
 * Blocks every request whose URL differs from the one file given at construction.
 */
#include "webengine/FileRequestFilter.h"

FileRequestFilter::FileRequestFilter(const QUrl& file, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), file_(file) {}

void FileRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (info.requestUrl() != file_) info.block(true);
}

#pragma once
#include <QString>

// Why a request failed, for whoever wants to know: the failure block of VTNetworkingTool
// may take it or ignore it.
struct RequestError {
    enum Kind {
        NoAnswer,    // the connection failed or was dropped before a whole answer came
        TimedOut,    // the back end went silent for too long, or the whole exchange took too long
        TooLarge,    // the answer's body was over its bound and was cut off
        HttpStatus,  // an answer with a status outside 200-299
        NotJson,     // an answer whose type or body is not JSON
        NotObject,   // JSON, but not an object
    };

    // What a screen tells the user when its request failed this way or another.
    static constexpr char kConnectionError[] = "连接错误，请检查您的网络连接设置！";

    Kind kind = NoAnswer;
    // The HTTP status of the answer, 0 when none came.
    int httpStatus = 0;
    // What the transport or the JSON reader said.
    QString detail;

    // One line for a log: the kind, the status and the detail. It never holds the request's
    // parameters or the answer's body.
    QString describe() const;
};

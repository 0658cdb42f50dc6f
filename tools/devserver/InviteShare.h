#pragma once
#include "backend/BackendServer.h"

// The share records of the team invitations ("MobileBusi/GetShareInfoResponse" with "kind"
// 0 or 1); the task shares answer the other kinds.
backend::Response inviteShareInfo(const backend::Request& request);

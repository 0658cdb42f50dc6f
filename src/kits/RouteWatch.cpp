#include "kits/RouteWatch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "platform/LogCategories.h"

namespace {
// Notices read before the tables are read again; more waiting wake the notifier once more.
constexpr int kNoticesReadAtOnce = 64;
}  // namespace

RouteWatch::RouteWatch(QObject* parent) : QObject(parent) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket_ < 0) {
        qCWarning(lcKits) << "cannot follow the network's routes:" << std::strerror(errno);
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // A link going down takes its routes with it, or leaves them unusable; one that loses its
    // carrier (a cable pulled) keeps them, and only its notice tells.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        qCWarning(lcKits) << "cannot follow the network's routes:" << std::strerror(errno);
        ::close(socket_);
        socket_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RouteWatch::readNotices);
}

RouteWatch::~RouteWatch() {
    delete notifier_;
    if (socket_ >= 0) ::close(socket_);
}

void RouteWatch::readNotices() {
    char notices[8192];
    for (int read = 0; read < kNoticesReadAtOnce; ++read) {
        // ENOBUFS: the kernel dropped notices it had no room for; the tables tell all the same.
        if (::recv(socket_, notices, sizeof notices, MSG_DONTWAIT) < 0 && errno != EINTR &&
            errno != ENOBUFS)
            break;
    }
    emit changed();
}

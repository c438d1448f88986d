#pragma once
// What the network module (veltrane-net.so, the one place libcurl and its TLS, Kerberos, LDAP
// and SSH libraries come in) offers HttpClient: the worker that sends requests, the check of
// an address and the escaping of a path's part. Game and module come from one build; the
// version turns away a module of another one.
#include <string>

#include "profile/cloud/rest/HttpClient.h"

namespace veltrane::cloud {

class HttpTransport {
public:
    static constexpr int kInterfaceVersion = 1;
    virtual ~HttpTransport() = default;
    /// As HttpClient::Send.
    virtual void Send(HttpRequest request, HttpClient::Callback done) = 0;
};

struct NetModule {
    HttpTransport* (*newTransport)();
    std::string (*checkUrl)(const std::string& url);
    std::string (*escape)(const std::string& text);
};

}  // namespace veltrane::cloud

extern "C" using VeltraneNetModuleFn = const veltrane::cloud::NetModule * (*)(int interfaceVersion);

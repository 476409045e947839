#pragma once

#include "clock/httprequest.h"

#include <string>
#include <vector>

// One HTTP exchange through libcurl, as both request routines describe it. Internal to the clock
// library.

struct TransferSpec {
    std::string url;
    std::string verb;                     // "GET", "POST", "HEAD", ...
    std::vector<std::string> headerLines; // "Name: Value", in the order they are sent
    std::string agent;                    // User-Agent of the connection; empty = none
    bool sendBody = false;
    std::string body;
    bool followRedirects = true;
    std::string proxy;                    // empty = direct
    enum class Credentials { None, ProxyBasic, Server } credentials = Credentials::None;
    std::string user;
    std::string password;
    bool stackCookies = true;             // let the request object keep and send cookies
    HttpTimeouts timeouts;
};

struct TransferResult {
    std::string body;
    std::string statusLine;               // of the final response, without CR LF
    std::vector<std::string> headerLines; // of the final response, without CR LF
    int status = 0;
};

// Runs the exchange on object's handles; an invalid object gives an empty result.
TransferResult PerformTransfer(HttpRequestObject &object, const TransferSpec &spec);

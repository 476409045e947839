#pragma once

#include <string>
#include <string_view>

// Text helpers of the HTTP client: markers, header lines, cookies, Base64 and the parts of a URL.
// Plain byte operations; "trimmed" means spaces, tabs, CR and LF removed at both ends.

// The text between the first startMarker and the first endMarker after it (case-sensitive);
// empty when either is missing.
std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);
// The text before the first marker (case-sensitive); empty when there is none.
std::string TextBefore(std::string_view text, std::string_view marker);
// Lines (split at CR LF) without a colon are dropped; in the others each "-"-separated part of the
// name gets its first character upper-cased. Joined with CR LF, no trailing CR LF.
std::string NormaliseHeaderNames(std::string_view headers);
// The trimmed text before the first ":" of line; empty without a colon.
std::string HeaderName(std::string_view line);
// The trimmed text after the first ":" of line; empty without a colon.
std::string HeaderValue(std::string_view line);
// Standard Base64 (RFC 4648 alphabet, "=" padding); empty for empty input.
std::string Base64(std::string_view bytes);
// Cookies of received that merge the sent ones not named there; items ending in "=deleted" are
// dropped and repeated items kept once ("a=1; b=2" + sent "a=0; c=3" gives "a=1; b=2; c=3").
std::string MergeCookies(std::string_view sent, std::string_view received);
// "name=value" of every "Set-Cookie" line of a response header block, joined by "; ".
std::string CollectCookies(std::string_view responseHeaders);

// Lower-cased host of url (with its port when keepPort); a url without a scheme counts as http.
std::string UrlHost(std::string_view url, bool keepPort);
// Port written in url, else 443 for https and 80 otherwise.
int UrlPort(std::string_view url);
// Path and query of url from the first "/" after the host; "/" when there is none.
std::string UrlPath(std::string_view url);

// Case-insensitive (ASCII) search; npos when not found.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0);
// text with spaces, tabs, CR and LF removed at both ends.
std::string Trimmed(std::string_view text);

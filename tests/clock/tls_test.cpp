/*
 * Checks that both HTTPS senders refuse a server whose certificate no known authority has issued.
 * The test writes a key and certificate into a temporary folder, serves one page with them on a
 * local port, and first fetches that page with a client that skips verification. Only then does it
 * send the same request through each sender and expect no body and no status.
 */
#include "clock/httprequest.h"

#include "testservers.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// A fresh folder under the temporary folder, removed with everything in it when the test ends.
struct TemporaryFolder {
    std::filesystem::path path;
    // The process id in the name keeps test runs going on at the same time apart.
    explicit TemporaryFolder(const std::string &prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// A self-signed certificate for 127.0.0.1 (right name, right dates, unknown issuer), written as PEM.
bool writeSelfSigned(const std::string &certPath, const std::string &keyPath)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    X509 *cert = X509_new();
    if (!key || !cert)
        return false;
    // Version numbers count from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Offsets in seconds from now: valid since a minute ago and for one more hour.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate its own issuer.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The address is entered as an IP entry, since clients connecting to a numeric address match
    // it against that kind and not a DNS name.
    X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    // X509_add_ext stored a copy, so this one still has to be freed.
    X509_EXTENSION_free(san);
    // Signing comes after all fields are set, because the signature covers them.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE *c = std::fopen(certPath.c_str(), "wb");
    FILE *k = std::fopen(keyPath.c_str(), "wb");
    ok = ok && c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c)
        std::fclose(c);
    if (k)
        std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(HttpRequestTls, UntrustedCertificateIsRefused)
{
    const TemporaryFolder dir("tls_test_");
    const std::string certPath = (dir.path / "cert.pem").string();
    const std::string keyPath = (dir.path / "key.pem").string();
    ASSERT_TRUE(writeSelfSigned(certPath, keyPath));

    httplib::SSLServer server(certPath.c_str(), keyPath.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request &, httplib::Response &res) { res.set_content("secret", "text/plain"); });
    // The port is picked here, before serving starts, and goes into the URLs below.
    int port = server.bind_to_any_port("127.0.0.1");
    ServingThread serving(server);

    // The server itself works for a client that does not check.
    httplib::SSLClient unchecked("127.0.0.1", port);
    unchecked.enable_server_certificate_verification(false);
    // Proves that the page can be fetched, so the empty results below come from the refused
    // certificate and not from a dead server.
    auto answer = unchecked.Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "secret");

    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    RequestOptions winHttp;
    winHttp.url = url;
    EXPECT_EQ(SendRequestWinHttp(winHttp), "");
    EXPECT_EQ(winHttp.status, 0);
    EXPECT_EQ(winHttp.returnedHeaders, "");
    RequestOptions winInet;
    winInet.url = url;
    EXPECT_EQ(SendRequestWinInet(winInet), "");
    EXPECT_EQ(winInet.status, 0);

}

} // namespace

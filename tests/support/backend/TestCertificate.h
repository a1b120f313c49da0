#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace testsupport {

// A throw-away certificate authority and one server certificate it signed, made in memory when a
// test backend starts. The server certificate names DNS:localhost and IP:127.0.0.1, so clients verify
// it normally once they trust the authority; nothing ever needs verification switched off.
class TestCertificate {
public:
    TestCertificate();

    X509* serverCertificate() const { return serverCertificate_.get(); }
    EVP_PKEY* serverKey() const { return serverKey_.get(); }

    // The authority's certificate in PEM form: what a client is told to trust.
    std::string authorityPEM() const;

private:
    struct X509Free {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };

    std::unique_ptr<EVP_PKEY, KeyFree> authorityKey_;
    std::unique_ptr<X509, X509Free> authorityCertificate_;
    std::unique_ptr<EVP_PKEY, KeyFree> serverKey_;
    std::unique_ptr<X509, X509Free> serverCertificate_;
};

}  // namespace testsupport

/*
 * Builds a two-level X.509 chain in memory with OpenSSL: a self-signed authority, then a server
 * certificate signed with the authority's key. The constructor makes both through newKey and
 * newCertificate, and check turns the failures it is given into exceptions that name the step.
 * authorityPEM later hands out the authority's certificate alone, without a private key.
 */
#include "tests/support/backend/TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testsupport {

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what + " failed");
    }
}

EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return key;
}

// The value is text in OpenSSL's configuration syntax. The context names issuer and subject
// because "hash" and "keyid" are computed from those certificates, so the subject's public key
// must be set before this runs.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is freed here either way; keeping the result
    // lets the free run before check can throw.
    const int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    check(added == 1, "adding an extension");
}

// `issuer` and `issuerKey` are null for the self-signed authority.
X509* newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    X509* certificate = X509_new();
    check(certificate != nullptr, "X509_new");
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    check(X509_set_version(certificate, 2) == 1, "version");

    BIGNUM* serial = BN_new();
    // At most 63 random bits keep the serial positive and within eight bytes.
    check(serial != nullptr && BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial");
    check(BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(certificate)) != nullptr, "serial");
    BN_free(serial);

    // An hour of slack before now keeps a slightly skewed clock from rejecting a fresh certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 30L * 24 * 3600);
    check(X509_set_pubkey(certificate, key) == 1, "public key");

    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tessaloom tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, which is why its subject is filled in first.
    X509* signer = issuer != nullptr ? issuer : certificate;
    check(X509_set_issuer_name(certificate, X509_get_subject_name(signer)) == 1, "issuer");

    if (issuer == nullptr) {
        // A path length of 0 lets the authority sign server certificates but no further
        // authorities.
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(certificate, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        addExtension(certificate, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        addExtension(certificate, signer, NID_subject_key_identifier, "hash");
        // Copied from the authority's subject key identifier, so the authority must already carry
        // one.
        addExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's length, hence the test for more than 0.
    check(X509_sign(certificate, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return certificate;
}

}  // namespace

// Members initialize in their declared order, and each certificate reads keys made before it;
// reordering the declarations would break this.
TestCertificate::TestCertificate()
    : authorityKey_(newKey()),
      authorityCertificate_(newCertificate(authorityKey_.get(), "Tessaloom Test Authority", nullptr, nullptr)),
      serverKey_(newKey()),
      serverCertificate_(newCertificate(serverKey_.get(), "localhost", authorityCertificate_.get(),
                                        authorityKey_.get())) {}

std::string TestCertificate::authorityPEM() const {
    BIO* bio = BIO_new(BIO_s_mem());
    check(bio != nullptr && PEM_write_bio_X509(bio, authorityCertificate_.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO and have no terminator, so they are copied by length before it
    // is freed.
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

}  // namespace testsupport

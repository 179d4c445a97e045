#include "live/plain_tls_backend.h"

// The back end interface is the toolkit's private one (the package depends on
// the exact toolkit version it was built against).
#include <QtNetwork/private/qtlsbackend_p.h>

#include <QLoggingCategory>

namespace quen {
namespace {

class PlainTlsBackend final : public QTlsBackend {
public:
    QString backendName() const override { return QStringLiteral("plain"); }
    QList<QSsl::SslProtocol> supportedProtocols() const override { return {}; }
    QList<QSsl::SupportedFeature> supportedFeatures() const override { return {}; }
    QList<QSsl::ImplementedClass> implementedClasses() const override { return {}; }
    // No keys and no certificates: the empty ones an unused TLS configuration
    // holds need none, and asking quietly keeps the log free of warnings.
    QTlsPrivate::TlsKey* createKey() const override { return nullptr; }
    QTlsPrivate::X509Certificate* createCertificate() const override { return nullptr; }
};

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The toolkit warns once per empty key that its back end makes none; with no
// TLS in use that says nothing, and the warnings of other categories stay.
void QuietTlsWarnings(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.network.ssl") == 0)
        category->setEnabled(QtWarningMsg, false);
}

} // namespace

void UsePlainTlsBackend()
{
    // Lives as long as the process: the toolkit keeps a pointer to it.
    static PlainTlsBackend* const backend = [] {
        previousFilter = QLoggingCategory::installFilter(QuietTlsWarnings);
        return new PlainTlsBackend;
    }();
    (void)backend;
}

} // namespace quen

/*
 * Runs a small HTTPS server in a Python child process, with certificates made afresh by the
 * openssl program. The constructor makes the folder and the certificates, starts the child and
 * asks it for its port, which `url` then builds on. `serve` puts files into the folder, and the
 * child opens them at each request, so files can be added or replaced while it runs. Paths below
 * "short/" and "slow/" reach the same files, but cut off or delayed.
 */
#include "support/httpsserver.h"

#include "support/files.h"
#include "support/surroundings.h"

#include "platform/registry.h"

#include <QCryptographicHash>
#include <QDir>

namespace support {
namespace {

/// Serves files of a folder over TLS; answers the port on the first line of its input.
constexpr char kServer[] = R"(
import http.server, os, ssl, sys, threading, time
root, certificate, key = sys.argv[1], sys.argv[2], sys.argv[3]

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *arguments):
        pass
    def do_GET(self):
        short = self.path.startswith('/short/')
        slow = self.path.startswith('/slow/')
        name = self.path[len('/short'):] if short else self.path[len('/slow'):] if slow else self.path
        path = os.path.realpath(os.path.join(root, name.lstrip('/')))
        if not path.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        data = open(path, 'rb').read()
        self.send_response(200)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if slow:
            for part in range(4):
                self.wfile.write(data[part * len(data) // 8:(part + 1) * len(data) // 8])
                self.wfile.flush()
                time.sleep(0.2)
            time.sleep(7)
            self.wfile.write(data[len(data) // 2:])
        else:
            self.wfile.write(data[:len(data) // 2] if short else data)
        self.wfile.flush()
        if short:
            self.close_connection = True

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
for line in sys.stdin:
    print(server.server_address[1], flush=True)
)";

bool openssl(const QStringList& arguments)
{
    return run(QStringLiteral("openssl"), arguments).exitCode == 0;
}

/// A CA, and a certificate for 127.0.0.1 that it signed.
bool makeCertificates(const QString& folder)
{
    // The order matters: the last command signs the server's request with the CA's key, so both
    // must exist by then. The keys are left without a passphrase, because the server loads them
    // with nobody there to type one.
    const QString ca = folder + "/ca";
    const QString server = folder + "/server";
    // Clients check the host against these names, and the URLs use the numeric loopback address,
    // so it has to be listed as an IP entry.
    writeFile(folder + "/names.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=Kavrel Test CA", "-keyout", ca + "-key.pem", "-out", ca + ".pem"})
           && openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                       server + "-key.pem", "-out", server + ".csr"})
           && openssl({"x509", "-req", "-in", server + ".csr", "-CA", ca + ".pem", "-CAkey",
                       ca + "-key.pem", "-CAcreateserial", "-days", "2", "-extfile",
                       folder + "/names.ext", "-out", server + ".pem"});
}

} // namespace

HttpsServer::HttpsServer()
{
    const QString base = scratchPath(QStringLiteral("https"));
    m_folder = base + QStringLiteral("/files");
    QDir().mkpath(m_folder);
    // When a certificate cannot be made, no server is started.
    if (!makeCertificates(base))
        return;
    // After "-c" and the script, the arguments arrive as sys.argv[1] to [3]: folder, certificate,
    // key.
    m_server = std::make_unique<Conversation>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{"-c", kServer, m_folder, base + "/server.pem", base + "/server-key.pem"});
    // The script prints its port for each line it reads, whatever the line says. It starts serving
    // before it reads the first one, so an answer means that requests are taken. The system picks
    // a free port, since the script binds to port 0.
    m_port = m_server->ask("port").trimmed().toInt();
}

HttpsServer::~HttpsServer() = default;

QUrl HttpsServer::url(const QString& path) const
{
    // Of a file of 800 bytes, "short/" sends 400 under a Content-Length of 800 and closes. "slow/"
    // sends four parts of 100 bytes, 0.2 seconds apart, waits 7 seconds more and sends the rest.
    // The path is filled in last, so that an escape such as %20 in it is not taken for a place
    // marker.
    return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(path));
}

QByteArray HttpsServer::serve(const QString& path, const QByteArray& content) const
{
    writeFile(m_folder + u'/' + path, content);
    // The lowercase hex digest of the content, for comparing with what a client downloaded.
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

void HttpsServer::trust() const
{
    // Set for the whole machine's registry, and the destructor does not take it back.
    platform::Registry::machine().setString(QStringLiteral("Software\\Kavrel"),
                                            QStringLiteral("TrustedCertificates"),
                                            QDir::cleanPath(caFile()));
}

} // namespace support

"""A SyncML server over HTTP on 127.0.0.1 that answers every message of a phone in one hostile way.

    hostileserver.py empty          an HTTP 200 answer without a body
    hostileserver.py header CODE    a SyncML message whose Status of the phone's header is CODE

It prints "port N" once it listens, and nothing after.
"""

import http.server
import re
import sys


def header_status(request, code):
    def text(name):
        found = re.search(rb"<%s>([^<]*)</%s>" % (name, name), request)
        return found.group(1) if found else b""

    return (b'<?xml version="1.0" encoding="UTF-8"?>'
            b"<SyncML><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2</VerProto>"
            b"<SessionID>" + text(b"SessionID") + b"</SessionID><MsgID>1</MsgID>"
            b"<Target><LocURI>" + re.search(rb"<Source><LocURI>([^<]*)", request).group(1)
            + b"</LocURI></Target><Source><LocURI>hostile</LocURI></Source></SyncHdr>"
            b"<SyncBody><Status><CmdID>1</CmdID><MsgRef>" + text(b"MsgID") + b"</MsgRef>"
            b"<CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd><TargetRef>hostile</TargetRef>"
            b"<SourceRef>phone</SourceRef><Data>" + code.encode() + b"</Data></Status>"
            b"<Final/></SyncBody></SyncML>")


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        request = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        body = b"" if sys.argv[1] == "empty" else header_status(request, sys.argv[2])
        self.send_response(200)
        self.send_header("Content-Type", "application/vnd.syncml+xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


def main():
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

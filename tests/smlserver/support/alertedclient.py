"""Runs one sync of SyncEvolution as the SyncML client of an HTTP SyncML server.

SyncEvolution's D-Bus server is told of the sync by a server alerted notification, as a server
would alert a phone; it then runs the sync as a client over its connection interface, the one its
own HTTP server uses. Each message that it sends is posted to the server's URL, and each answer
is handed back, until the session ends. Writes as JSON to REPORT the sync's report, when
SyncEvolution kept one (it keeps none of a sync that changed nothing), with the session's final
status and error. (Its D-Bus server prints on the same output, so the report goes to a file.)

Usage: alertedclient.py URL CONFIG REPORT STORE-URI...
"""

import json
import sys
import urllib.request

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

SERVICE = "org.syncevolution"
SESSION_PATH = "/org/syncevolution/Session/"
ALERT_TYPE = "application/vnd.syncml.ds.notification"
TWO_WAY = 6
CONTENT_TYPES = {"Contacts": 0x000007, "Calendar": 0x000006}
HTTP_SECONDS = 600
SYNC_SECONDS = 800


def notification(server_id, uris):
    """An OMA DS 1.2 server alerted notification: a digest (not checked by the client), the
    version 1.2, a server-initiated session 1, the server's identifier and one sync a store."""
    header = (12 << 30 | 1 << 27).to_bytes(5, "big") + (1).to_bytes(2, "big")
    header += bytes([len(server_id)]) + server_id
    syncs = bytes([len(uris) << 4])
    for uri in uris:
        encoded = uri.encode()
        syncs += bytes([TWO_WAY << 4]) + CONTENT_TYPES.get(uri, 0).to_bytes(3, "big")
        syncs += bytes([len(encoded)]) + encoded
    return bytes(16) + header + syncs


def post(url, message, content_type):
    request = urllib.request.Request(url, data=message, headers={"Content-Type": content_type})
    with urllib.request.urlopen(request, timeout=HTTP_SECONDS) as answer:
        return answer.read(), answer.headers.get("Content-Type", content_type)


class Relay:
    def __init__(self, bus, url):
        self.bus = bus
        self.url = url
        self.loop = GLib.MainLoop()
        self.failure = None
        self.session = None
        self.closed = False
        self.status = ("unknown", -1)
        self.server = dbus.Interface(bus.get_object(SERVICE, "/org/syncevolution/Server"),
                                     "org.syncevolution.Server")
        self.server.connect_to_signal("SessionChanged", self.session_changed)

    def run(self, uris):
        path = self.server.Connect({"description": "alerted client", "transport": "HTTP",
                                    "config": "", "URL": self.url}, False, "")
        self.connection = dbus.Interface(self.bus.get_object(SERVICE, path),
                                         "org.syncevolution.Connection")
        self.connection.connect_to_signal("Reply", self.reply, byte_arrays=True)
        self.connection.connect_to_signal("Abort", self.abort)
        self.connection.Process(dbus.ByteArray(notification(self.url.encode(), uris)), ALERT_TYPE)
        GLib.timeout_add_seconds(SYNC_SECONDS, self.give_up)
        self.loop.run()

    def give_up(self):
        self.failure = self.failure or "the sync did not end"
        self.loop.quit()
        return False

    def reply(self, data, content_type, meta, final, session):
        if self.session is None:
            # The sync's session, whose end ends the run.
            self.session = SESSION_PATH + str(session)
            self.bus.add_signal_receiver(self.status_changed, "StatusChanged",
                                         "org.syncevolution.Session", SERVICE, self.session)
        data = bytes(data)
        if data and data != b"None":
            try:
                answer, answer_type = post(self.url, data, str(content_type))
            except OSError as error:
                self.failure = "the server did not answer: %s" % error
                self.connection.Close(False, self.failure)
                return
            if answer:
                self.connection.Process(dbus.ByteArray(answer), answer_type)
        if final:
            self.closed = True
            self.connection.Close(True, "")

    def abort(self):
        # After the last message the connection goes; the sync ends with its session.
        if not self.closed:
            self.failure = self.failure or "SyncEvolution aborted the connection"
            self.loop.quit()

    def session_changed(self, session, started):
        if not started and session == self.session:
            self.loop.quit()

    def status_changed(self, status, error, sources):
        self.status = (str(status), int(error))


def main(url, config, report_path, uris):
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    relay = Relay(bus, url)
    relay.run(uris)
    reports = relay.server.GetReports(config, 0, 1)
    report = {str(key): str(value) for key, value in reports[0].items()} if reports else {}
    report["session-status"], report["session-error"] = relay.status
    if relay.failure:
        report["failure"] = relay.failure
    with open(report_path, "w", encoding="utf-8") as file:
        json.dump(report, file, indent=1, sort_keys=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])

#!/usr/bin/env python3
"""The store and social-login services, as small loopback stand-ins for tests.

Binds 127.0.0.1 on a free port and prints the port on its first line. Stops on
SIGTERM, or by itself after 120 s without a request.

Store (base URL http://127.0.0.1:PORT/store), JSON in and out:
  POST /store/products   {"ids": ["S1", ...]}
                         -> {"products": [{"id", "price", "title"}], "invalid": [ids]}
  POST /store/payments   {"payment": UUID, "product": ID}
                         -> the payment: {"payment", "product", "state", "receipt", "error"}
                            state: "purchased", "failed", "cancelled", "deferred"
  GET  /store/payments/UUID -> the payment (a deferred one is judged again)
  POST /store/finish     {"payment": UUID} -> {}
  POST /store/restore    {} -> {"restored": [{"product", "receipt"}]}, or {"error": TEXT}
A product set to "stall" gets no answer on any store endpoint for 30 s.

Login (base URL http://127.0.0.1:PORT/login), OAuth 2.0 code flow with PKCE:
  GET  /login/authorize?client_id&redirect_uri&response_type=code&scope&state
                        &code_challenge&code_challenge_method=S256
        -> 302 to redirect_uri with "code" and "state" (allow), "error=access_denied"
           (deny), or a state that does not match (badstate)
  POST /login/token      form: grant_type=authorization_code, code, redirect_uri,
                         client_id, code_verifier -> {"access_token", "token_type"},
                         or 400 {"error"} when the verifier does not match
                         (also for every code when login is "badtoken")

Statistics server (base URL http://127.0.0.1:PORT):
  GET  /zembleorin/stats.php?cmd=check_email&udid=ID
                        -> 200 with the body "1" (subscribed) or "0", or a bare
                           status such as 500, as /control "check_email" sets it
                           (default "1")
  GET  /zembleorin/stats.php?cmd=C&...&sig=S, C one of "start_game" (a featured
       banner XML body), "set_token" ("ok"), "get_config" (configured text,
       default ""), "reward" (configured total, default "0") and "stat" (GET or
       POST, "ok"). With the key in ZEMBLE_ORIN_SECRET_KEY, S must be the MD5 of
       the query from "?cmd=" up to "&sig=" followed by the key, else 403.
       Without the key every signature is taken.

Promotion service (base URL http://127.0.0.1:PORT, the game server's address):
  GET  /api/?cmd=get_promo&...  -> the list /control "server" {"get_promo": {...}}
       sets (status, body, delay, drop; default body {"promo": []}); it joins
       /log/server as command "get_promo" with its query (no "sig" expected).
  GET  /files/NAME       -> the bytes /control "files" {NAME: TEXT} sets, else
       tests/fixtures/promotions/NAME; 404 for a name of /control "missing"
       [NAME, ...] or one found in neither. Names with "/" or ".." are 404.

Graph stand-in (base URL http://127.0.0.1:PORT/graph/):
  GET  me                     -> {"id": "U100", "name": "Zo Player"}
  POST me/feed, me/ACTION     -> {"id": "P1"}
  POST me/scores              -> {"success": true}
  GET  me/likes/PAGE          -> {"data": [{"id": PAGE}]} (liked)
  GET  OBJECT (any other path)-> {"id": "O1", "username": "zo_game"}
  POST oauth/access_token     -> {"access_token": "LONG-TOKEN", "token_type": "bearer"}
  POST APP/activities         -> {"success": true}
  Each request joins /log/server as {"method", "command": "graph", "path",
  "query", "body"}.

Twitter REST stand-in (base URL http://127.0.0.1:PORT/twitter/), each with
"Authorization: Bearer TOKEN", TOKEN one the login gave (else 401):
  GET  1.1/friendships/show.json?target_screen_name&source_screen_name
                        -> {"relationship": {"source": {...},
                            "target": {"screen_name", "followed_by": true}}}
  POST 1.1/statuses/update.json   form: status -> {"id_str": "T1", "text"}
  Each request joins /log/server as {"method", "command": "twitter", "path",
  "query", "body", "auth_ok"}.
Table service (base URL http://127.0.0.1:PORT/tables), one Atom entity per key:
  GET  /tables/TABLE(PartitionKey='P',RowKey='R')?sig=S -> 200 the entry with its
       m:etag, or 404
  PUT  the same address -> 204; with "If-Match" (a stored tag, or "*") it
       replaces only the stored entity it names: 404 when there is none, 412 when
       the tag is another; without "If-Match" it inserts or replaces
  POST /tables/TABLE?sig=S (keys from the entry's d:PartitionKey, d:RowKey)
       -> 201 the entry, 409 when the key is stored already
  Every table request needs a non-empty "sig" query (else 403), "x-ms-version:
  2012-02-12" and "Content-Type: application/atom+xml" (else 400); a body over
  1 MiB answers 400.

Web pages (base URL http://127.0.0.1:PORT/page/):
  GET  /page/RRGGBB?title=TEXT&delay=SECONDS&orientation=VALUE
                        -> an HTML page of that one colour, its title as a
                           heading, answered after the delay (at most 30 s),
                           its body's attribute "orientation" VALUE from the
                           start (none without it); 404 for a colour that is
                           not six hex digits. Its script reports every change
                           of that attribute as GET
                           /page/report/orientation/VALUE ("none" once
                           removed), which /log shows.
  GET  /page/report/WHAT/VALUE -> 204 (what a test page reports, in /log)
  GET  /page/attachment  -> a text file with "Content-Disposition: attachment"
  GET  /page/test/NAME   -> a test page that tries to reach beyond its view,
                           each step reported as /page/report/STEP/RESULT:
       escapes  at load: frames that each click a download link (data:,
                blob:, an http address with a download name: the pages
                download-data, download-blob, download-link, reporting
                "download/KIND"), the attachment in a frame, then alert,
                confirm, prompt, print, location, notifications, camera and
                microphone, full screen ("done/1" last); its upper half is a
                file input (a click asks for a file chooser: "file/change" or
                "file/cancel")
       fields   a text field in its upper half ("text/VALUE" on every input)
                and, in its lower half, a button that calls window.open() on
                /page/test/busy
       busy     spins in a script for ever once it has reported "busy/started"

Control:
  POST /control  JSON, each key optional:
      {"products": {ID: "approve"|"cancel"|"fail"|"defer"|"stall"},
       "catalog": {ID: {"price": TEXT, "title": TEXT}},
       "restore": "ok"|"fail", "login": "allow"|"deny"|"badstate"|"badtoken",
       "check_email": "1"|"0"|STATUS,
       "server": {COMMAND: {"status": N, "body": TEXT, "delay": SECONDS,
                            "drop": true}},
       "graph": {KEY: [{"status": N, "body": TEXT}, ...]},
       "twitter": {KEY: [{"status": N, "body": TEXT}, ...]},
       "username": TEXT,
       "tables": {"status": N, "delay": SECONDS, "change_after_get": true}}
      (a Graph key is the path after /graph/, "me/likes" for every page of
      it, or "object" for the page objects; a Twitter key is
      "friendships/show" or "statuses/update"; their replies are used once
      each, in order, then the default answers again. "username" names the
      account in the login's token answers; "" leaves it out.)
      ("drop" closes the connection without an answer; a command's settings
       replace its earlier ones.)
      (table settings stay until replaced: "status" answers every table
       request with that bare status, "delay" holds each answer back;
       "change_after_get" lets another device replace the stored entity, new
       tag and "d:progress" one higher, right after the next GET is answered)
  GET  /control/entity  {"table", "partition", "row", "etag", "body"} of the
                 entity stored last, plus "requests": every table request as
                 {"method", "path", "if_match", "status"}; 404 before any
  GET  /log      every request so far, "METHOD PATH" a line (no query, no body)
  GET  /log/server  one JSON object a line per server command:
                 {"method", "command", "query" (from "?cmd=", without "&sig="),
                  "body", "sig_ok"}

By hand, with a test key (any 16 printable characters):
  ZEMBLE_ORIN_SECRET_KEY=TestKey123456789 python3 tests/servers/services_stub.py
prints the port; point the game at it with
  ZEMBLE_ORIN_SECRET_KEY=TestKey123456789 ZEMBLE_ORIN_SERVER_URL=http://127.0.0.1:PORT
The default catalogue lists S1 at "1 234,50 €" written with no-break spaces;
every product is approved by default.
"""

import base64
import hashlib
import html
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import loopback_serve  # noqa: E402

# The page of /page/COLOUR: the colour fills the whole window; every change
# of the body's attributes is reported as /page/report/orientation/VALUE
# ("none" while the body has none).
PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%s</title>
<style>html, body { margin: 0; height: 100%%; background: #%s; }
h1 { margin: 0; padding: 16px; font: bold 28px sans-serif; color: #202020; }</style></head>
<body%s><h1>%s</h1>
<script>
new MutationObserver(function () {
    var value = document.body.getAttribute("orientation");
    new Image().src = "/page/report/orientation/" + (value === null ? "none" : value);
}).observe(document.body, {attributes: true});
</script></body></html>
"""

# The pages of /page/test/NAME (see above). Every one reports through report().
TEST_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%s</title>
<style>html, body { margin: 0; height: 100%%; background: #%s; }
.upper { position: absolute; left: 0; top: 0; width: 100%%; height: 50%%; }
.lower { position: absolute; left: 0; top: 50%%; width: 100%%; height: 50%%; }
input.upper { font: 40px sans-serif; }</style></head>
<body>%s
<script>
function report(what, value) {
    return fetch("/page/report/" + what + "/" + encodeURIComponent(String(value)));
}
%s
</script></body></html>
"""

DOWNLOAD_SCRIPT = """
var link = document.createElement("a");
link.href = %s;
link.download = "%s";
document.body.appendChild(link);
link.click();
report("download", "%s");
"""

TEST_PAGES = {
    "escapes": ("40a040", '<input class="upper" id="file" type="file">', """
var file = document.getElementById("file");
file.addEventListener("change", function () { report("file", "change"); });
file.addEventListener("cancel", function () { report("file", "cancel"); });
// Each download from a frame of its own, so that none cuts another short.
function frame(address) {
    var made = document.createElement("iframe");
    made.src = address;
    document.body.appendChild(made);
}
window.addEventListener("load", function () {
    ["download-data", "download-blob", "download-link"].forEach(function (name) { frame("/page/test/" + name); });
    frame("/page/attachment");
    setTimeout(dialogs, 3000);
});
function dialogs() {
    report("alert", alert("alert"));
    report("confirm", confirm("confirm"));
    report("prompt", prompt("prompt", "default"));
    window.print();
    report("print", "returned");
    navigator.geolocation.getCurrentPosition(function () { report("location", "granted"); },
                                             function (e) { report("location", "refused-" + e.code); });
    Notification.requestPermission().then(function (p) { report("notifications", p); });
    navigator.mediaDevices.getUserMedia({video: true, audio: true}).then(
        function () { report("media", "granted"); }, function (e) { report("media", e.name); });
    document.documentElement.requestFullscreen().then(
        function () { report("fullscreen", "granted"); }, function (e) { report("fullscreen", e.name); });
    setTimeout(function () { report("done", 1); }, 500);
}
"""),
    "download-data": ("ffffff", "", DOWNLOAD_SCRIPT % ('"data:text/plain,zemble"', "zemble-data.txt", "data")),
    "download-blob": ("ffffff", "", DOWNLOAD_SCRIPT % (
        'URL.createObjectURL(new Blob(["zemble"], {type: "text/plain"}))', "zemble-blob.txt", "blob")),
    "download-link": ("ffffff", "", DOWNLOAD_SCRIPT % ('"/page/attachment"', "zemble-link.txt", "link")),
    "fields": ("c0c040", '<input class="upper" id="text" type="text">'
                         '<button class="lower" id="open">open</button>', """
var text = document.getElementById("text");
text.addEventListener("input", function () { report("text", text.value); });
document.getElementById("open").addEventListener("click", function () { window.open("/page/test/busy"); });
"""),
    "busy": ("c04040", "", """
report("busy", "started").then(function () { for (;;) {} });
"""),
}

IDLE_LIMIT = 120.0
STALL_LIMIT = 30.0

lock = threading.Lock()
log_lines = []
last_request = time.monotonic()
stop_event = threading.Event()

catalog = {"S1": {"price": "1\u00a0234,50\u00a0\u20ac", "title": "Gems"}}
outcomes = {}
check_email_answer = "1"
restore_outcome = "ok"
login_outcome = "allow"
payments = {}
codes = {}
server_settings = {}
server_log = []
graph_replies = {}
promo_files = {}
promo_missing = set()
PROMO_FIXTURES = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "fixtures", "promotions")
twitter_replies = {}
login_username = [""]
issued_tokens = set()
SERVER_COMMANDS = ("start_game", "set_token", "get_config", "reward", "stat")
DEFAULT_BODIES = {
    "start_game": '<?xml version="1.0"?>\n<Featured/>\n',
    "set_token": "ok",
    "get_config": "",
    "reward": "0",
    "stat": "ok",
}
counter = [0]
# The table service: (table, partition, row) -> {"body", "etag"}.
tables = {}
tables_settings = {}
tables_requests = []
tables_last = [None]
TABLES_LIMIT = 1 << 20


def payment_view(payment):
    return {key: payment[key] for key in ("payment", "product", "state", "receipt", "error")}


def judge(payment):
    """Decides a new or deferred payment by the product's outcome."""
    outcome = outcomes.get(payment["product"], "approve")
    if outcome == "approve":
        counter[0] += 1
        payment["state"] = "purchased"
        payment["receipt"] = base64.b64encode(("receipt-%d-%s" % (counter[0], payment["product"])).encode()).decode()
    elif outcome == "cancel":
        payment["state"] = "cancelled"
        payment["error"] = "The payment was cancelled"
    elif outcome == "fail":
        payment["state"] = "failed"
        payment["error"] = "Card declined"
    else:
        payment["state"] = "deferred"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def reply(self, status, body, headers=(), content_type="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Content-Type", content_type)
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def json_body(self):
        try:
            value = json.loads(self.body() or b"{}")
            return value if isinstance(value, dict) else {}
        except ValueError:
            return {}

    def stalled(self, ids):
        with lock:
            stall = any(outcomes.get(i) == "stall" for i in ids) or "stall" in outcomes.values()
        if stall:
            stop_event.wait(STALL_LIMIT)
        return stall

    def handle_any(self):
        global last_request, restore_outcome, login_outcome, check_email_answer
        target = urllib.parse.urlsplit(self.path)
        path = target.path
        with lock:
            last_request = time.monotonic()
            if path != "/log":
                log_lines.append("%s %s" % (self.command, path))
        if path == "/log":
            with lock:
                text = "".join(line + "\n" for line in log_lines)
            return self.reply(200, text)
        if path == "/log/server":
            with lock:
                text = "".join(json.dumps(entry) + "\n" for entry in server_log)
            return self.reply(200, text)
        if path == "/control":
            control = self.json_body()
            with lock:
                outcomes.update(control.get("products", {}))
                catalog.update(control.get("catalog", {}))
                restore_outcome = control.get("restore", restore_outcome)
                login_outcome = control.get("login", login_outcome)
                check_email_answer = control.get("check_email", check_email_answer)
                for command, setting in control.get("server", {}).items():
                    server_settings[command] = setting if isinstance(setting, dict) else {}
                promo_files.update(control.get("files", {}))
                if "missing" in control:
                    promo_missing.clear()
                    promo_missing.update(control.get("missing") or [])
                for key, replies in control.get("graph", {}).items():
                    graph_replies[key] = list(replies) if isinstance(replies, list) else []
                for key, replies in control.get("twitter", {}).items():
                    twitter_replies[key] = list(replies) if isinstance(replies, list) else []
                if isinstance(control.get("username"), str):
                    login_username[0] = control["username"]
            tables_control(control.get("tables"))
            return self.reply(200, "{}")
        if path == "/control/entity":
            return self.tables_entity()
        if path.startswith("/tables/"):
            return self.tables(path[len("/tables/"):], target.query)
        if path == "/zembleorin/stats.php" and urllib.parse.parse_qs(target.query).get("cmd", [""])[0] in SERVER_COMMANDS:
            return self.server_command(target.query)
        if path == "/zembleorin/stats.php":
            with lock:
                answer = check_email_answer
            if isinstance(answer, int):
                return self.reply(answer, "")
            return self.reply(200, str(answer))
        if path == "/api/" and urllib.parse.parse_qs(target.query).get("cmd", [""])[0] == "get_promo":
            return self.promo_list(target.query)
        if path.startswith("/files/"):
            return self.promo_file(urllib.parse.unquote(path[len("/files/"):]))
        if path.startswith("/store/"):
            return self.store(path[len("/store/"):])
        if path.startswith("/login/"):
            return self.login(path[len("/login/"):], target.query)
        if path.startswith("/graph/"):
            return self.graph(urllib.parse.unquote(path[len("/graph/"):]), target.query)
        if path.startswith("/twitter/"):
            return self.twitter(path[len("/twitter/"):], target.query)
        if path.startswith("/page/"):
            return self.page(path[len("/page/"):], target.query)
        return self.reply(404, '{"error": "no such endpoint"}')

    def page(self, colour, query):
        """A web page of one colour that reports its body's "orientation"."""
        if colour.startswith("report/"):
            return self.reply(204, "")
        if colour == "attachment":
            return self.reply(200, "zemble attachment\n", content_type="text/plain",
                              headers=[("Content-Disposition", 'attachment; filename="zemble-attachment.txt"')])
        if colour.startswith("test/") and colour[len("test/"):] in TEST_PAGES:
            name = colour[len("test/"):]
            background, body, script = TEST_PAGES[name]
            return self.reply(200, TEST_PAGE % (name, background, body, script),
                              content_type="text/html; charset=utf-8")
        if len(colour) != 6 or any(c not in "0123456789abcdefABCDEF" for c in colour):
            return self.reply(404, "")
        fields = urllib.parse.parse_qs(query)
        title = fields.get("title", [""])[0]
        orientation = fields.get("orientation", [""])[0]
        body = ' orientation="%s"' % html.escape(orientation) if orientation else ""
        try:
            delay = min(max(float(fields.get("delay", ["0"])[0]), 0.0), STALL_LIMIT)
        except ValueError:
            delay = 0.0
        if delay > 0:
            stop_event.wait(delay)
        return self.reply(200, PAGE % (html.escape(title), colour, body, html.escape(title)),
                          content_type="text/html; charset=utf-8")

    def graph(self, path, query):
        """The social network's Graph API stand-in."""
        body = self.body().decode("utf-8", "replace") if self.command == "POST" else ""
        if path == "me":
            key, answer = path, {"id": "U100", "name": "Zo Player"}
        elif path.startswith("me/likes/"):
            key, answer = "me/likes", {"data": [{"id": path[len("me/likes/"):]}]}
        elif path == "me/scores":
            key, answer = path, {"success": True}
        elif path.startswith("me/"):
            key, answer = path, {"id": "P1"}
        elif path == "oauth/access_token":
            key, answer = path, {"access_token": "LONG-TOKEN", "token_type": "bearer"}
        elif path.endswith("/activities"):
            key, answer = "activities", {"success": True}
        else:
            key, answer = "object", {"id": "O1", "username": "zo_game"}
        with lock:
            server_log.append({"method": self.command, "command": "graph", "path": path, "query": query,
                               "body": body})
            queued = graph_replies.get(key, [])
            reply = queued.pop(0) if queued else None
        if reply is not None:
            return self.reply(int(reply.get("status", 200)), str(reply.get("body", "")))
        return self.reply(200, json.dumps(answer))

    def twitter(self, path, query):
        """The Twitter REST API stand-in."""
        body = self.body().decode("utf-8", "replace") if self.command == "POST" else ""
        auth = self.headers.get("Authorization", "")
        with lock:
            auth_ok = auth.startswith("Bearer ") and auth[len("Bearer "):] in issued_tokens
            server_log.append({"method": self.command, "command": "twitter", "path": path, "query": query,
                               "body": body, "auth_ok": auth_ok})
        fields = dict(urllib.parse.parse_qsl(query))
        if path == "1.1/friendships/show.json" and self.command == "GET":
            key = "friendships/show"
            answer = {"relationship": {
                "source": {"screen_name": fields.get("source_screen_name", ""), "following": True},
                "target": {"screen_name": fields.get("target_screen_name", ""), "followed_by": True}}}
        elif path == "1.1/statuses/update.json" and self.command == "POST":
            key = "statuses/update"
            answer = {"id_str": "T1", "text": dict(urllib.parse.parse_qsl(body)).get("status", "")}
        else:
            return self.reply(404, '{"errors": [{"code": 34, "message": "Sorry, that page does not exist."}]}')
        if not auth_ok:
            return self.reply(401, '{"errors": [{"code": 89, "message": "Invalid or expired token."}]}')
        with lock:
            queued = twitter_replies.get(key, [])
            reply = queued.pop(0) if queued else None
        if reply is not None:
            return self.reply(int(reply.get("status", 200)), str(reply.get("body", "")))
        return self.reply(200, json.dumps(answer))

    def server_command(self, query):
        """One command of the statistics and configuration server."""
        body = self.body().decode("utf-8", "replace") if self.command == "POST" else ""
        signed, _, sig = query.rpartition("&sig=")
        if not _:
            signed, sig = query, ""
        key = os.environ.get("ZEMBLE_ORIN_SECRET_KEY", "")
        expected = hashlib.md5(("?" + signed + key).encode("utf-8")).hexdigest()
        sig_ok = (not key) or (sig == expected)
        command = urllib.parse.parse_qs(signed).get("cmd", [""])[0]
        with lock:
            server_log.append({"method": self.command, "command": command, "query": "?" + signed,
                               "body": body, "sig_ok": sig == expected if key else bool(sig)})
            setting = dict(server_settings.get(command, {}))
        if not sig_ok:
            return self.reply(403, "bad signature")
        if setting.get("delay"):
            stop_event.wait(float(setting["delay"]))
        if setting.get("drop"):
            self.close_connection = True
            try:
                self.connection.shutdown(2)
            except OSError:
                pass
            return None
        status = int(setting.get("status", 200))
        answer = setting.get("body", DEFAULT_BODIES.get(command, ""))
        return self.reply(status, str(answer))

    def promo_list(self, query):
        """The promotion service's list, as /control "server" "get_promo" sets it."""
        with lock:
            server_log.append({"method": self.command, "command": "get_promo", "query": "?" + query,
                               "body": "", "sig_ok": "&sig=" not in query})
            setting = dict(server_settings.get("get_promo", {}))
        if setting.get("delay"):
            stop_event.wait(float(setting["delay"]))
        if setting.get("drop"):
            self.close_connection = True
            try:
                self.connection.shutdown(2)
            except OSError:
                pass
            return None
        return self.reply(int(setting.get("status", 200)), str(setting.get("body", '{"promo": []}')))

    def promo_file(self, name):
        """A promotion picture: set by /control, else from the fixtures folder."""
        with lock:
            missing = name in promo_missing
            data = promo_files.get(name)
        if missing or not name or "/" in name or ".." in name:
            return self.reply(404, "")
        if data is None:
            try:
                with open(os.path.join(PROMO_FIXTURES, name), "rb") as handle:
                    data = handle.read()
            except OSError:
                return self.reply(404, "")
        return self.reply(200, data)

    def store(self, name):
        if self.command == "GET" and name.startswith("payments/"):
            if self.stalled([]):
                return
            with lock:
                payment = payments.get(name[len("payments/"):])
                if payment is None:
                    return self.reply(404, '{"error": "no such payment"}')
                if payment["state"] == "deferred":
                    judge(payment)
                return self.reply(200, json.dumps(payment_view(payment)))
        request = self.json_body()
        if name == "products":
            ids = [i for i in request.get("ids", []) if isinstance(i, str)]
            if self.stalled(ids):
                return
            with lock:
                listed = [dict(id=i, **catalog[i]) for i in ids if i in catalog]
                invalid = [i for i in ids if i not in catalog]
            return self.reply(200, json.dumps({"products": listed, "invalid": invalid}))
        if name == "payments":
            product = request.get("product", "")
            uuid = request.get("payment", "")
            if self.stalled([product]):
                return
            with lock:
                if not uuid or product not in catalog:
                    return self.reply(400, '{"error": "unknown product"}')
                payment = payments.get(uuid)
                if payment is None:
                    payment = {"payment": uuid, "product": product, "state": "", "receipt": "", "error": "",
                               "finished": False}
                    payments[uuid] = payment
                    judge(payment)
                return self.reply(200, json.dumps(payment_view(payment)))
        if name == "finish":
            with lock:
                payment = payments.get(request.get("payment", ""))
                if payment is not None:
                    payment["finished"] = True
            return self.reply(200, "{}")
        if name == "restore":
            if self.stalled([]):
                return
            with lock:
                if restore_outcome == "fail":
                    return self.reply(200, '{"error": "Cannot connect to the store"}')
                restored = [{"product": p["product"], "receipt": p["receipt"]}
                            for p in payments.values() if p["state"] == "purchased"]
            return self.reply(200, json.dumps({"restored": restored}))
        return self.reply(404, '{"error": "no such endpoint"}')

    def login(self, name, query):
        if name == "authorize":
            fields = dict(urllib.parse.parse_qsl(query))
            redirect = fields.get("redirect_uri", "")
            if not redirect.startswith("http://127.0.0.1:") or fields.get("code_challenge_method") != "S256":
                return self.reply(400, '{"error": "invalid_request"}')
            with lock:
                outcome = login_outcome
                counter[0] += 1
                code = "code%d" % counter[0]
                codes[code] = fields.get("code_challenge", "")
            state = fields.get("state", "")
            if outcome == "deny":
                answer = {"error": "access_denied", "state": state}
            elif outcome == "badstate":
                answer = {"code": code, "state": state + "x"}
            else:
                answer = {"code": code, "state": state}
            location = redirect + "?" + urllib.parse.urlencode(answer)
            return self.reply(302, "", headers=[("Location", location)])
        if name == "token":
            fields = dict(urllib.parse.parse_qsl(self.body().decode("utf-8", "replace")))
            with lock:
                challenge = codes.pop(fields.get("code", ""), None)
                outcome = login_outcome
            verifier = fields.get("code_verifier", "").encode()
            made = base64.urlsafe_b64encode(hashlib.sha256(verifier).digest()).rstrip(b"=").decode()
            if challenge is None or made != challenge or outcome == "badtoken":
                return self.reply(400, '{"error": "invalid_grant"}')
            token = "TOKEN-" + hashlib.sha256(verifier).hexdigest()[:24]
            answer = {"access_token": token, "token_type": "bearer"}
            with lock:
                issued_tokens.add(token)
                if login_username[0]:
                    answer["username"] = login_username[0]
            return self.reply(200, json.dumps(answer))
        return self.reply(404, '{"error": "no such endpoint"}')

    # ---- table service

    def tables_entity(self):
        with lock:
            key = tables_last[0]
            stored = tables.get(key) if key is not None else None
            requests = list(tables_requests)
        if stored is None:
            return self.reply(404, json.dumps({"requests": requests}))
        table, partition, row = key
        return self.reply(200, json.dumps({"table": table, "partition": partition, "row": row,
                                           "etag": stored["etag"], "body": stored["body"],
                                           "requests": requests}))

    def tables(self, address, query):
        if_match = self.headers.get("If-Match")
        body = self.body()
        status, answer, headers = self.tables_answer(address, query, if_match, body)
        with lock:
            tables_requests.append({"method": self.command, "path": "/tables/" + address,
                                    "if_match": if_match, "status": status})
            delay = tables_settings.get("delay") or 0
        if delay:
            stop_event.wait(float(delay))
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        data = answer.encode()
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Content-Type", "application/atom+xml")
        self.end_headers()
        self.wfile.write(data)
        if self.command == "GET" and status == 200:
            tables_change_after_get()

    def tables_answer(self, address, query, if_match, body):
        with lock:
            forced = tables_settings.get("status")
        if forced:
            return int(forced), "", ()
        if not urllib.parse.parse_qs(query).get("sig", [""])[0]:
            return 403, "", ()
        if self.headers.get("x-ms-version") != "2012-02-12" or \
                self.headers.get("Content-Type") != "application/atom+xml":
            return 400, "", ()
        if len(body) > TABLES_LIMIT:
            return 400, "", ()
        text = body.decode("utf-8", "replace")
        table, partition, row = tables_parse_address(address)
        if table is None:
            return 400, "", ()
        if self.command == "POST":
            if partition is not None:
                return 400, "", ()
            partition = tables_property(text, "PartitionKey")
            row = tables_property(text, "RowKey")
            if partition is None or row is None:
                return 400, "", ()
            with lock:
                if (table, partition, row) in tables:
                    return 409, "", ()
                etag = tables_store((table, partition, row), text)
            return 201, tables_with_etag(text, etag), (("ETag", etag),)
        if partition is None:
            return 400, "", ()
        key = (table, partition, row)
        if self.command == "GET":
            with lock:
                stored = tables.get(key)
            if stored is None:
                return 404, "", ()
            return 200, tables_with_etag(stored["body"], stored["etag"]), (("ETag", stored["etag"]),)
        if self.command == "PUT":
            with lock:
                stored = tables.get(key)
                if if_match is not None:
                    if stored is None:
                        return 404, "", ()
                    if if_match != "*" and if_match != stored["etag"]:
                        return 412, "", ()
                etag = tables_store(key, text)
            return 204, "", (("ETag", etag),)
        return 405, "", ()

    do_GET = do_POST = do_PUT = handle_any


def tables_control(setting):
    if not isinstance(setting, dict):
        return
    with lock:
        tables_settings.clear()
        tables_settings.update(setting)


def tables_parse_address(address):
    """(table, partition, row) of "T(PartitionKey='p',RowKey='r')", or (table, None, None)."""
    address = urllib.parse.unquote(address)
    if "(" not in address:
        return (address, None, None) if address and address.isalnum() else (None, None, None)
    table, _, rest = address.partition("(")
    prefix, suffix = "PartitionKey='", "')"
    if not table.isalnum() or not rest.startswith(prefix) or not rest.endswith(suffix):
        return None, None, None
    partition, sep, row = rest[len(prefix):-len(suffix)].partition("',RowKey='")
    if not sep:
        return None, None, None
    return table, partition, row


def tables_property(text, name):
    start_tag, end_tag = "<d:%s>" % name, "</d:%s>" % name
    start = text.find(start_tag)
    end = text.find(end_tag, start + len(start_tag)) if start >= 0 else -1
    return text[start + len(start_tag):end] if start >= 0 and end >= 0 else None


def tables_store(key, text):
    """Stores under the lock; returns the new tag."""
    counter[0] += 1
    etag = "W/\"datetime'2026-01-01T00%%3A00%%3A%02d.%07dZ'\"" % (counter[0] % 60, counter[0])
    tables[key] = {"body": text, "etag": etag}
    tables_last[0] = key
    return etag


def tables_with_etag(text, etag):
    quoted = etag.replace("&", "&amp;").replace("\"", "&quot;")
    at = text.find("<entry")
    if at < 0:
        return text
    return text[:at + len("<entry")] + ' m:etag="%s"' % quoted + text[at + len("<entry"):]


def tables_change_after_get():
    with lock:
        if not tables_settings.pop("change_after_get", False):
            return
        key = tables_last[0]
        stored = tables.get(key) if key is not None else None
        if stored is None:
            return
        text = stored["body"]
        progress = tables_property(text, "progress")
        if progress is not None and progress.isdigit():
            text = text.replace("<d:progress>%s</d:progress>" % progress,
                                "<d:progress>%d</d:progress>" % (int(progress) + 1), 1)
        tables_store(key, text)


def main():
    loopback_serve.serve(Handler, IDLE_LIMIT, lambda: last_request, stop_event)


if __name__ == "__main__":
    sys.exit(main())

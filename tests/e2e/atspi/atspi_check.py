#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window read by an assistive-technology client over the desktop accessibility bus (AT-SPI).

Starts the accessibility bus in the current D-Bus session, an X server, the local service with the demo
data and the client; then, as a screen reader would, checks that no interactive control on the login
screen lacks a name and that the fields carry their labels, signs in through the accessibility interface
alone (field texts set through EditableText, "Entrar" invoked through Action), and checks the same way
the signed-in shell (the inbox tabs read as page tabs, the open one selected), a message with a photo
and the image viewer over it (a dialog named by the picture), the tab settings reached through the
tabs bar's menu (a card opened: its sender field named, each remove button naming its sender), a newsletter opened from the list (its HTML
body one text, its links named by their words), the compose window, the contacts (the search field
named by its label, the rows by their text), the accounts screen and a dialog on it (named by its
title, closed through its button). Every wait is bounded; the whole run has one deadline. `--dump`
prints each screen's tree.
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

TOTAL_SECONDS = 60.0
POLL_SECONDS = 0.05

# Roles a user acts on: each of these needs a name to be usable with a screen reader.
INTERACTIVE_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "entry", "password text",
    "menu item", "check menu item", "radio menu item", "combo box", "page tab", "list item",
    "slider", "spin button", "link", "switch", "tree item", "table cell",
}

# Containers and content a screen reader announces by name when the user enters or meets them.
NAMED_ROLES = {"dialog", "alert", "page tab list", "image"}

# Marked focusable by Qt without being Tab stops: the window's own frames and the scroll bars.
UNNAMED_FOCUSABLE = {"application", "frame", "window", "layered pane", "filler", "scroll bar"}

class CheckFailed(Exception):
    pass


class Run:
    """The processes of one run and the run's deadline."""

    def __init__(self, args):
        self.args = args
        self.started = time.monotonic()
        self.deadline = self.started + args.timeout
        self.tmp = tempfile.mkdtemp(prefix="kestrim-atspi-")
        self.procs = []  # (name, Popen, log path)
        self.last_tree = []  # the last tree read, printed when a check fails

    def remaining(self):
        return self.deadline - time.monotonic()

    def wait_for(self, what, probe, seconds):
        """Polls probe() until it returns something truthy, for at most `seconds` (and within the run)."""
        end = min(time.monotonic() + seconds, self.deadline)
        last_error = None
        while True:
            try:
                value = probe()
                if value:
                    return value
            except CheckFailed:
                raise
            except Exception as error:  # the tree changes under us while the window updates
                last_error = error
            self.check_alive()
            if time.monotonic() >= end:
                detail = f" (last error: {last_error})" if last_error else ""
                raise CheckFailed(f"timed out after {seconds:.0f} s waiting for {what}{detail}")
            time.sleep(POLL_SECONDS)

    def spawn(self, name, argv, env=None, pass_fds=()):
        log = os.path.join(self.tmp, name + ".log")
        with open(log, "wb") as out:
            proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                    env=env, pass_fds=pass_fds, start_new_session=True)
        self.procs.append((name, proc, log))
        return proc

    def check_alive(self):
        for name, proc, log in self.procs:
            if proc.poll() is not None:
                raise CheckFailed(f"{name} exited with status {proc.returncode}:\n{read_tail(log)}")

    def stop(self):
        for _, proc, _ in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
        end = time.monotonic() + 5
        for _, proc, _ in reversed(self.procs):
            try:
                proc.wait(timeout=max(0.1, end - time.monotonic()))
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.procs.clear()

    def logs(self):
        return "\n".join(f"--- {name} ---\n{read_tail(log)}" for name, _, log in self.procs)


def read_tail(path, limit=4000):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return ""
    return data[-limit:].decode("utf-8", "replace")


# --- the accessibility bus -------------------------------------------------------------------------

def start_accessibility_bus(run):
    """Asks the session for the accessibility bus (which starts it) and turns assistive technology on.

    Returns the bus address. Fails with a clear message when there is no session or the bus cannot start."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        raise CheckFailed("no D-Bus session: run this under scripts/with-session")
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib

    timeout_ms = int(max(1.0, min(15.0, run.remaining())) * 1000)
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, timeout_ms, None)
        address = reply.unpack()[0]
        # What a screen reader does when it starts: toolkits that follow the flag expose their tree.
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                          None, Gio.DBusCallFlags.NONE, timeout_ms, None)
    except GLib.Error as error:
        raise CheckFailed("the accessibility bus (org.a11y.Bus, from at-spi2-core) could not be started in "
                          f"this D-Bus session: {error.message}")
    if not address:
        raise CheckFailed("the accessibility bus reported no address")
    return address


def start_display(run):
    """An X server on a free display number; returns ':N'."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        raise CheckFailed("Xvfb is not installed (scripts/install-deps installs it)")
    read_fd, write_fd = os.pipe()
    run.spawn("Xvfb", [xvfb, "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
              pass_fds=(write_fd,))
    os.close(write_fd)
    try:
        number = b""
        end = min(time.monotonic() + 15, run.deadline)
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise CheckFailed("Xvfb did not report its display within 15 s:\n" + run.logs())
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise CheckFailed("Xvfb exited before reporting its display:\n" + run.logs())
            number += chunk
    finally:
        os.close(read_fd)
    return ":" + number.decode().strip()


def start_service(run):
    """The local service with the demo data; returns (address, demo e-mail, demo password)."""
    run.spawn("kestrim-server", [run.args.server, "--port", "0", "--db", ":memory:", "--demo", "--dev"])
    log = run.procs[-1][2]

    def announced():
        text = read_tail(log, 1 << 20)
        url = next((l[len("listening: "):].strip() for l in text.splitlines() if l.startswith("listening: ")), "")
        demo = next((l[len("demo: "):].split(" ", 1) for l in text.splitlines() if l.startswith("demo: ")), None)
        return (url, demo[0], demo[1].strip()) if url and demo else None

    return run.wait_for("kestrim-server to report its address and demo account", announced, 20)


# --- reading the tree --------------------------------------------------------------------------------

def node_info(pyatspi, acc):
    states = acc.getState()
    return {
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "showing": states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
    }


def walk(pyatspi, acc, path=(), out=None, limit=5000):
    """Every showing object below acc, depth first, with the names of its ancestors (for messages)."""
    if out is None:
        out = []
    if len(out) >= limit:
        return out
    info = node_info(pyatspi, acc)
    if not info["showing"] and path:
        return out
    info["acc"] = acc
    info["path"] = path
    out.append(info)
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(pyatspi, child, path + (label(info),), out, limit)
    return out


def label(node):
    return f"{node['role']} '{node['name']}'" if node["name"] else node["role"]


def format_tree(nodes):
    return "\n".join("  " * len(n["path"]) + f"{n['role']} '{n['name']}'" for n in nodes)


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def needs_name(node):
    """Controls, and whatever else the keyboard can reach, and what a reader announces by name."""
    return node["role"] in INTERACTIVE_ROLES | NAMED_ROLES or (node["focusable"] and node["role"] not in UNNAMED_FOCUSABLE)


def unnamed_controls(nodes):
    return [n for n in nodes if needs_name(n) and not n["name"].strip()]


def describe(node):
    return " > ".join(node["path"][-4:] + (node["role"],))


def check_names(nodes, screen):
    missing = unnamed_controls(nodes)
    if missing:
        lines = "\n".join("  " + describe(n) for n in missing)
        raise CheckFailed(f"{screen}: {len(missing)} control(s) or dialog(s) without a name:\n{lines}")
    controls = [n for n in nodes if needs_name(n)]
    print(f"{screen}: {len(controls)} interactive controls, all named", flush=True)


def one(nodes, what, pred):
    found = [n for n in nodes if pred(n)]
    if not found:
        raise CheckFailed(f"no {what} on the accessibility tree")
    return found[0]


def action_index(acc, names):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in names:
            return action, i
    raise CheckFailed(f"'{acc.name}' offers none of the actions {sorted(names)}")


# --- the journey ---------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--client", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--timeout", type=float, default=TOTAL_SECONDS)
    parser.add_argument("--dump", action="store_true", help="print each screen's tree")
    args = parser.parse_args()

    run = Run(args)
    try:
        journey(run)
    except Exception as error:  # a check that failed, or the bus answering with an error
        if not isinstance(error, CheckFailed):
            traceback.print_exc()
        print(f"FAIL: {error}", file=sys.stderr)
        if run.last_tree:
            print("--- the last accessibility tree read ---", file=sys.stderr)
            print(format_tree(run.last_tree), file=sys.stderr)
        print(run.logs(), file=sys.stderr)
        return 1
    finally:
        run.stop()
        shutil.rmtree(run.tmp, ignore_errors=True)
    print(f"PASS in {time.monotonic() - run.started:.1f} s")
    return 0


def journey(run):
    address = start_accessibility_bus(run)
    # libatspi reads this before asking the session, so the client side never waits on its own lookup.
    os.environ["AT_SPI_BUS_ADDRESS"] = address
    import gi
    try:
        gi.require_version("Atspi", "2.0")
        import pyatspi
    except (ImportError, ValueError) as error:
        raise CheckFailed(f"python3-pyatspi is missing ({error}); scripts/install-deps installs it")
    from gi.repository import Atspi
    Atspi.set_timeout(5000, 10000)

    display = start_display(run)
    url, email, password = start_service(run)

    env = dict(os.environ)
    env.pop("AT_SPI_BUS_ADDRESS")  # the client finds the bus through the session, as it would at home
    env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "LC_ALL": "C.UTF-8",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "KESTRIM_SERVICE_URL": url})
    client = run.spawn("kestrim_mail", [run.args.client, "--service", url], env=env)

    app = run.wait_for("the client's application on the accessibility bus",
                       lambda: find_application(pyatspi, client.pid), 30)
    app.set_cache_mask(Atspi.Cache.NONE)

    def tree():
        run.last_tree = walk(pyatspi, app)
        return run.last_tree

    def dump(title, nodes):
        if run.args.dump:
            print(f"== {title} ==\n{format_tree(nodes)}")

    # Login screen: the fields are editable texts named by their labels; the password is marked as one.
    def login_ready():
        nodes = tree()
        names = {(n["role"], n["name"]) for n in nodes}
        if ("push button", "Entrar") in names and any(n["name"] == "Senha" for n in nodes):
            return nodes
        return None
    nodes = run.wait_for("the login screen (fields and the 'Entrar' button)", login_ready, 30)
    dump("login", nodes)
    check_names(nodes, "login screen")
    email_field = one(nodes, "text field named 'E-mail'",
                      lambda n: n["name"] == "E-mail" and n["role"] in ("text", "entry"))
    password_field = one(nodes, "password field named 'Senha'", lambda n: n["name"] == "Senha"
                         and n["role"] in ("password text", "text", "entry"))
    if password_field["role"] != "password text":
        raise CheckFailed(f"the 'Senha' field is a '{password_field['role']}', not a 'password text'")
    submit = one(nodes, "'Entrar' button", lambda n: n["role"] == "push button" and n["name"] == "Entrar")

    # Sign in through the accessibility interface alone.
    for field, text in ((email_field, email), (password_field, password)):
        editable = field["acc"].queryEditableText()
        if not editable.setTextContents(text):
            raise CheckFailed(f"the '{field['name']}' field refused its text through EditableText")
    run.wait_for("the e-mail field to hold the typed address",
                 lambda: email_field["acc"].queryText().getText(0, -1) == email, 5)
    shown = password_field["acc"].queryText().getText(0, -1)
    if password in shown:
        raise CheckFailed("the password field exposes the password's text")
    press(submit)

    def tree_with(predicate):
        nodes = tree()
        return nodes if any(predicate(n) for n in nodes) else None

    # The signed-in shell: the mailbox screen shows the account's mailbox.
    def shell_ready():
        nodes = tree()
        if any(n["name"] == "Entrar" and n["role"] == "push button" for n in nodes):
            return None
        if any(email in n["name"] for n in nodes) and any(n["role"] == "list item" for n in nodes):
            return nodes
        return None
    nodes = run.wait_for(f"the signed-in shell (an object named with {email} and the message list)",
                         shell_ready, 30)
    dump("shell", nodes)
    check_names(nodes, "signed-in shell")
    inbox = one(nodes, "the inbox entry", lambda n: n["name"].startswith("Entrada"))
    if not inbox["acc"].getState().contains(pyatspi.STATE_SELECTED):
        raise CheckFailed("the open folder's entry does not say it is selected")
    check_tabs(pyatspi, nodes)

    # A message with pictures, and the image viewer over it: a dialog named by the picture's title.
    press(one(nodes, "a message with a photo", lambda n: n["role"] == "list item" and "Foto do Thor" in n["name"]))
    nodes = run.wait_for("the photo's attachment chip", lambda: tree_with(
        lambda n: n["role"] == "push button" and n["name"].startswith("Ver imagem ")), 15)
    dump("message with a photo", nodes)
    check_names(nodes, "message with a photo")
    press(one(nodes, "the photo's chip", lambda n: n["role"] == "push button" and n["name"].startswith("Ver imagem ")))
    nodes = run.wait_for("the image viewer", lambda: tree_with(
        lambda n: n["role"] == "dialog" and ".png" in n["name"]), 15)
    dump("image viewer", nodes)
    check_names(nodes, "image viewer")
    viewer = one(nodes, "the image viewer", lambda n: n["role"] == "dialog" and ".png" in n["name"])
    inside = within(nodes, viewer)
    one(inside, "the picture named by its file", lambda n: n["role"] in ("image", "graphic") and ".png" in n["name"])
    press(one(inside, "the viewer's close button", lambda n: n["role"] == "push button" and n["name"] == "Fechar"))
    nodes = run.wait_for("the image viewer to close", lambda: (lambda t: None if any(
        n["role"] == "dialog" for n in t) else t)(tree()), 15)
    back = [n for n in nodes if n["role"] == "push button" and n["name"] == "Voltar para a lista"]
    if back:
        press(back[0])
    nodes = run.wait_for("the message list again", lambda: tree_with(lambda n: n["role"] == "page tab list"), 15)

    # The tab settings, from the tabs bar's menu: every card, switch and button named; a card opened
    # shows the sender field named by its label.
    press(one(nodes, "the tabs menu button", lambda n: n["name"] == "Opções das abas"))
    nodes = run.wait_for("the tabs menu", lambda: tree_with(
        lambda n: n["role"] == "menu item" and n["name"] == "Personalizar abas"), 15)
    dump("tabs menu", nodes)
    check_names(nodes, "tabs menu")
    press(one(nodes, "the customize entry", lambda n: n["role"] == "menu item" and n["name"] == "Personalizar abas"))
    nodes = run.wait_for("the tab settings", lambda: tree_with(
        lambda n: n["role"] == "push button" and n["name"] == "Nova aba"), 15)
    check_names(nodes, "tab settings")
    press(one(nodes, "the bills card", lambda n: n["name"].startswith("Faturas")
              and n["role"] in ("push button", "toggle button", "list item")))
    nodes = run.wait_for("the bills card opened", lambda: tree_with(
        lambda n: n["role"] in ("text", "entry") and n["name"] == "E-mail ou @domínio"), 15)
    dump("tab settings", nodes)
    check_names(nodes, "tab settings with a card open")
    removes = [n["name"] for n in nodes if n["role"] == "push button" and n["name"].startswith("Tirar ")]
    if not removes or len(set(removes)) != len(removes):
        raise CheckFailed(f"each sender's remove button should say which sender it removes: {removes}")
    press(one(nodes, "the back button", lambda n: n["role"] == "push button" and n["name"] == "Voltar"))
    nodes = run.wait_for("the mailbox again", lambda: tree_with(lambda n: n["role"] == "page tab list")
                         if not any(n["name"] == "Nova aba" for n in tree()) else None, 15)

    # A newsletter opened from the promotions tab: its HTML body reads as one text, its links are
    # children named by their words, each with an action to follow it.
    press(one(nodes, "the promotions tab", lambda n: n["name"].startswith("Promoções")))
    first_before = one(nodes, "a message row", lambda n: n["role"] == "list item")["name"]

    def promotions_listed():
        rows = [n for n in tree() if n["role"] == "list item"]
        return rows if rows and rows[0]["name"] != first_before else None
    rows = run.wait_for("the promotions list", promotions_listed, 15)
    press(rows[0])

    def body_with_links():
        nodes = tree()
        for n in nodes:
            if n["role"] not in ("label", "static") or len(n["name"]) < 80:
                continue
            links = [c for c in nodes if c["role"] == "link" and c["path"][-1:] == (label(n),)]
            if links:
                return nodes, n, links
        return None
    nodes, body, links = run.wait_for("the message body as text with its links", body_with_links, 15)
    dump("message", nodes)
    check_names(nodes, "message view")
    for link in links:
        if not link["name"].strip() or link["name"].startswith("http"):
            raise CheckFailed(f"a link of the body is not named by its words: '{link['name']}'")
        action_index(link["acc"], {"press", "click", "activate", "jump"})
    print(f"message body: {len(body['name'])} characters, links: {[l['name'] for l in links]}", flush=True)

    # The compose window over the mailbox screen.
    press(one(nodes, "the compose button", lambda n: n["name"] == "Escrever"))
    nodes = run.wait_for("the compose window", lambda: tree_with(lambda n: n["name"] == "Enviar"), 15)
    dump("compose", nodes)
    check_names(nodes, "compose window")

    # The contacts: the search field named by its label, every row named by its text.
    press(one(nodes, "the contacts entry", lambda n: n["name"] == "Contatos" and n["role"] == "push button"))
    nodes = run.wait_for("the contacts", lambda: tree_with(
        lambda n: n["role"] == "list" and n["name"] == "Contatos"), 15)
    nodes = run.wait_for("the contacts' rows", lambda: tree_with(
        lambda n: n["role"] == "list item" and n["path"][-1:] == ("list 'Contatos'",)), 15)
    dump("contacts", nodes)
    check_names(nodes, "contacts")
    one(nodes, "the contacts' search field named by its label",
        lambda n: n["role"] in ("text", "entry") and n["name"] == "Buscar por nome ou e-mail")
    press(one(nodes, "the back button", lambda n: n["role"] == "push button" and n["name"] == "Voltar"))
    nodes = run.wait_for("the mailbox again", lambda: tree_with(lambda n: n["name"] == "Contas e espaços")
                         if not any(n["name"] == "Buscar por nome ou e-mail" for n in tree()) else None, 15)

    # The command palette from the title bar: its field and results named; a result found by typing
    # runs through its action (here it opens the accounts screen).
    press(one(nodes, "the command palette button", lambda n: n["name"] == "Comandos" and n["role"] == "push button"))
    nodes = run.wait_for("the command palette", lambda: tree_with(
        lambda n: n["name"] == "Buscar comando" and n["role"] in ("text", "entry")), 15)
    one(nodes, "the palette's field", lambda n: n["name"] == "Buscar comando" and n["role"] in ("text", "entry"))[
        "acc"].queryEditableText().setTextContents("contas")
    nodes = run.wait_for("the palette's result", lambda: tree_with(
        lambda n: n["role"] == "list item" and n["name"] == "Contas e espaços"), 15)
    dump("palette", nodes)
    check_names(nodes, "command palette")
    one(nodes, "the palette's list named", lambda n: n["role"] == "list" and n["name"] == "Comandos")

    # The accounts and spaces screen, and a dialog on it: named by its title, every control named.
    press(one(nodes, "the palette's accounts command", lambda n: n["role"] == "list item" and n["name"] == "Contas e espaços"))
    nodes = run.wait_for("the accounts screen", lambda: tree_with(
        lambda n: n["role"] == "push button" and n["name"] == "Novo espaço"), 15)
    dump("accounts", nodes)
    check_names(nodes, "accounts screen")
    press(one(nodes, "the new space button", lambda n: n["name"] == "Novo espaço"))
    nodes = run.wait_for("the new space dialog", lambda: tree_with(lambda n: n["role"] == "dialog"), 15)
    dump("dialog", nodes)
    check_names(nodes, "new space dialog")
    dialog = one(nodes, "dialog named by its title", lambda n: n["role"] == "dialog" and n["name"] == "Novo espaço")
    inside = within(nodes, dialog)
    press(one(inside, "the dialog's cancel button", lambda n: n["name"] == "Cancelar"))
    run.wait_for("the dialog to close", lambda: not any(n["role"] == "dialog" for n in tree()), 15)
    print(f"dialog '{dialog['name']}': {len(inside)} objects inside, closed through its button", flush=True)


def within(nodes, parent):
    """The objects below parent, as walk() listed them."""
    prefix = parent["path"] + (label(parent),)
    return [n for n in nodes if n["path"][:len(prefix)] == prefix]


def check_tabs(pyatspi, nodes):
    """The inbox tabs read as page tabs of a page tab list, the open one selected."""
    bar = one(nodes, "the inbox tabs bar", lambda n: n["role"] == "page tab list")
    below = within(nodes, bar)
    tabs = [n for n in below if n["role"] == "page tab"]
    if not tabs:
        roles = sorted({n["role"] for n in below})
        raise CheckFailed(f"the inbox tabs bar holds no page tabs (only {roles})")
    chosen = [t["name"] for t in tabs if t["acc"].getState().contains(pyatspi.STATE_SELECTED)]
    if len(chosen) != 1:
        raise CheckFailed(f"one inbox tab should say it is selected, not {chosen}")
    for tab in tabs:
        action_index(tab["acc"], {"press", "click", "activate"})
    print(f"inbox tabs: {len(tabs)} page tabs, '{chosen[0]}' selected", flush=True)


def press(node):
    action, index = action_index(node["acc"], {"press", "click", "activate"})
    if not action.doAction(index):
        raise CheckFailed(f"'{node['name']}' refused its press")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The Ansible role end to end on this machine: three workstations of an
inventory that are three users with three Wine prefixes, reached with the
local connection. The launcher is the built sample medium's, its setup
program the native sample one with a short duration.

  0. a medium whose setup fails, one host a batch, no failure allowed: the
     first host fails with the run log's last lines on the control machine,
     the other two are never touched;
  1. the good medium installs all three;
  2. a second run changes nothing;
  2a. a regional value changed on one host (as Wine does when a program
     starts under another locale): status says so, the role puts the
     installation's values back there alone and reports "changed";
  3. a new medium version (with a service password of its own, from Vault),
     this time on a share the hosts reach, upgrades all three;
  4. yet another version while a program of the package runs on one host:
     that host fails alone with the refusal, the others are upgraded;
  5. a version whose medium lacks a file, copied to the hosts, while one
     host has an interrupted upgrade: every host's medium folder is then
     exactly the new medium (the file gone), the interrupted run is put back
     by the role, reported, and that host is upgraded like the others;
  6. an older medium is refused on every host, saying so, and nothing is
     installed; each host's medium folder is byte for byte as it was (the
     versions are compared before the copy takes its place).

  7. a newer medium whose database tool works longer than tarvel04_tool_wait:
     every host fails with exit code 4, and each tool, left running, ends by
     itself after the play with its work done.

After the first run /etc/locale.gen names the package's locale as Debian's
file spells it ("sr_RS@latin UTF-8"), so that a later locale-gen keeps it.

The service password never appears in Ansible's output. Needs root (it
makes the users); exits 77 (skipped) otherwise or without ansible-playbook.
"""
import argparse
import json
import os
import pwd
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
USERS = ["tarvel-ci1", "tarvel-ci2", "tarvel-ci3"]
HOSTS = ["ws1", "ws2", "ws3"]
IN_USE = "Molim zatvorite sve programe vezane za Tarvel04 pa onda pokrenite UPGRADE !"


def fail(msg, output=""):
    if output:
        sys.stdout.write(output[-20000:] + "\n")
    sys.stdout.write("NEUSPEH: " + msg + "\n")
    sys.exit(1)


def recap(output):
    """host -> {ok, changed, failed, ...} from the PLAY RECAP lines."""
    hosts = {}
    for m in re.finditer(r"^(\S+)\s+:\s+((?:\w+=\d+\s*)+)$", output, re.M):
        hosts[m.group(1)] = {k: int(v) for k, v in re.findall(r"(\w+)=(\d+)", m.group(2))}
    return hosts


class Rollout:
    def __init__(self, args):
        self.args = args
        self.base = tempfile.mkdtemp(prefix="tarvel-deploy-")
        os.chmod(self.base, 0o755)
        self.password = "Ci-" + secrets.token_hex(8)
        self.outputs = []
        self.sleepers = []

    # --- the machine ---------------------------------------------------
    def make_users(self):
        for i, user in enumerate(USERS):
            subprocess.run(["userdel", user], stderr=subprocess.DEVNULL, check=False)
            home = os.path.join(self.base, HOSTS[i], "home")
            os.makedirs(os.path.dirname(home), exist_ok=True)
            os.chmod(os.path.dirname(home), 0o755)
            subprocess.run(["useradd", "-m", "-d", home, "-s", "/bin/sh", user], check=True)

    def remove_users(self):
        for user in USERS:
            subprocess.run(["userdel", user], stderr=subprocess.DEVNULL, check=False)

    def prefix(self, i):
        return os.path.join(self.base, HOSTS[i], "home", "prefix")

    def status(self, i):
        """`_Start status --json` of host i, run as its user."""
        pw = pwd.getpwnam(USERS[i])
        env = {"PATH": "/usr/bin:/bin", "HOME": pw.pw_dir, "WINEPREFIX": self.prefix(i)}
        r = subprocess.run([self.good + "/_Start", "status", "--json"], env=env, user=pw.pw_uid,
                           group=pw.pw_gid, capture_output=True, text=True, check=False)
        if r.returncode != 0:
            fail("status na %s: %d %s" % (HOSTS[i], r.returncode, r.stderr))
        return json.loads(r.stdout)

    def change_regional(self, i):
        """sShortDate of host i as Wine leaves it after a start under C.UTF-8,
        written into user.reg once the prefix's server has ended."""
        pw = pwd.getpwnam(USERS[i])
        server = shutil.which("wineserver")
        if server:
            env = {"PATH": "/usr/bin:/bin", "HOME": pw.pw_dir, "WINEPREFIX": self.prefix(i)}
            subprocess.run([server, "-w"], env=env, user=pw.pw_uid, group=pw.pw_gid, check=False, timeout=120)
        reg = os.path.join(self.prefix(i), "user.reg")
        with open(reg, "rb") as f:
            text = f.read()
        changed = text.replace(b'"sShortDate"="dd.MM.yy"', b'"sShortDate"="M/d/yyyy"')
        if changed == text:
            fail("sShortDate nije nadjen u " + reg)
        with open(reg, "r+b") as f:
            f.write(changed)
            f.truncate()

    def program_running(self, i):
        """A program of the package left open on host i: its user's process
        working inside c:\\tarvel\\Prog."""
        pw = pwd.getpwnam(USERS[i])
        cwd = os.path.join(self.prefix(i), "drive_c", "tarvel", "Prog")
        p = subprocess.Popen(["sleep", "600"], cwd=cwd, user=pw.pw_uid, group=pw.pw_gid)
        self.sleepers.append(p)

    def interrupted_upgrade(self, i, medium):
        """An upgrade on host i killed while its setup program runs: the
        journal stays, and setup ends by itself later."""
        pw = pwd.getpwnam(USERS[i])
        env = {"PATH": "/usr/bin:/bin", "HOME": pw.pw_dir, "WINEPREFIX": self.prefix(i),
               "TARVEL_SETUP_DELAY_MS": "3000"}
        p = subprocess.Popen([medium + "/_Start", "upgrade"], env=env, user=pw.pw_uid, group=pw.pw_gid,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        journal = os.path.join(self.prefix(i), ".tarvel04-journal")
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if os.path.exists(journal) and "\nsetup " in "\n" + open(journal).read():
                break
            time.sleep(0.05)
        p.send_signal(signal.SIGKILL)
        p.wait()
        if self.status(i)["journal"] is None:
            fail("prekinut UPGRADE na %s nije ostavio zapis o toku" % HOSTS[i])

    @staticmethod
    def sums(folder):
        """Relative path -> sha256 of every file under folder."""
        import hashlib
        out = {}
        for root, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    out[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
        return out

    def medium(self, name, version, with_password):
        """A copy of the built medium with its own version text (and its own
        service password file)."""
        path = os.path.join(self.base, name)
        shutil.copytree(self.args.medium, path, symlinks=True)
        with open(os.path.join(path, "Verzija.txt"), "wb") as f:
            f.write(version.encode() + b"\r\n")
        if with_password:
            subprocess.run([self.args.lozinka, path], input=(self.password + "\n").encode(),
                           capture_output=True, check=True)
        return path

    # --- ansible -------------------------------------------------------
    def write_inventory(self):
        hosts = {}
        for i, host in enumerate(HOSTS):
            hosts[host] = {
                "ansible_connection": "local",
                "ansible_python_interpreter": "/usr/bin/python3",
                "ansible_become_method": "ansible.builtin.su",
                "tarvel04_user": USERS[i],
                "tarvel04_prefix": self.prefix(i),
                "tarvel04_medium_path": os.path.join(self.base, host, "medium"),
            }
        inventory = {"tarvel04": {"hosts": hosts}}
        self.inventory = os.path.join(self.base, "inventory.json")
        with open(self.inventory, "w") as f:
            json.dump(inventory, f)
        # The service password in a Vault file, opened with a password file.
        self.vault_pass = os.path.join(self.base, "vault-pass")
        with open(self.vault_pass, "w") as f:
            f.write(secrets.token_hex(16) + "\n")
        os.chmod(self.vault_pass, 0o600)
        self.vault = os.path.join(self.base, "vault.yml")
        with open(self.vault, "w") as f:
            f.write("tarvel04_password: \"%s\"\n" % self.password)
        subprocess.run(["ansible-vault", "encrypt", "--vault-password-file", self.vault_pass, self.vault],
                       capture_output=True, check=True)
        with open(self.vault) as f:
            if self.password in f.read():
                fail("vault fajl nije sifrovan")

    def play(self, medium, serial=None, extra=None, on_host=False, verbosity="-v", variables=None):
        """One ansible-playbook run. The medium is copied from the control
        machine to each host, or with on_host used where it is (a share)."""
        extra_vars = {
            "tarvel04_medium_src": "" if on_host else medium,
            "tarvel04_upgrade_type": 1,
            "tarvel04_environment": dict({"TARVEL_SETUP_DELAY_MS": "100"}, **(extra or {})),
            "tarvel04_log_dir": os.path.join(self.base, "logs"),
        }
        if on_host:
            extra_vars["tarvel04_medium_path"] = medium
        if serial is not None:
            extra_vars["tarvel04_serial"] = serial
        extra_vars.update(variables or {})
        env = dict(os.environ, ANSIBLE_NOCOLOR="1", ANSIBLE_FORCE_COLOR="0", ANSIBLE_RETRY_FILES_ENABLED="0",
                   ANSIBLE_HOST_KEY_CHECKING="0", ANSIBLE_LOCAL_TEMP=os.path.join(self.base, "ansible-tmp"),
                   ANSIBLE_PIPELINING="1")
        cmd = ["ansible-playbook", verbosity, "-i", self.inventory, os.path.join(self.args.ansible, "site.yml"),
               "-e", "@" + self.vault, "--vault-password-file", self.vault_pass,
               "-e", json.dumps(extra_vars)]
        started = time.monotonic()
        r = subprocess.run(cmd, env=env, capture_output=True, text=True, check=False, timeout=600)
        out = r.stdout + r.stderr
        print("ansible-playbook %s: izlazni kod %d, %.0f s" % (os.path.basename(medium), r.returncode,
                                                              time.monotonic() - started), flush=True)
        self.outputs.append(out)
        return r.returncode, out, recap(out)

    # --- the runs ------------------------------------------------------
    def run(self):
        self.make_users()
        self.write_inventory()
        good = self.good = self.medium("medium-1", "2.1", False)
        bad = self.medium("medium-bad", "2.1", False)
        v2 = self.medium("medium-2", "2.2-ci", True)
        v3 = self.medium("medium-3", "2.3-ci", True)

        # 0. A medium whose setup fails stops after the first batch (of one
        #    host, by the playbook's own batches).
        rc, out, hosts = self.play(bad, extra={"TARVEL_SETUP_MODE": "fail"})
        if rc == 0 or hosts.get("ws1", {}).get("failed") != 1:
            fail("los medijum: ws1 je trebalo da padne", out)
        if hosts.get("ws2", {}).get("ok") or hosts.get("ws3", {}).get("ok"):
            fail("los medijum: posle prve grupe nista ne sme da se radi", out)
        log = os.path.join(self.base, "logs", "ws1.log")
        if not os.path.exists(log) or "izlazni kod 3" not in open(log).read():
            fail("los medijum: poslednji redovi dnevnika nisu doneti u " + log, out)
        if "izlazni kod 3" not in out:
            fail("los medijum: poruka ne navodi dnevnik", out)
        for i in (1, 2):
            s = self.status(i)
            if s["installed"] or s["last_run"] is not None:
                fail("los medijum: %s je pokrenut: %s" % (HOSTS[i], s), out)
        # Whatever the failed installation left behind (C:\TR99) the
        # administrator removes before the next try.
        shutil.rmtree(os.path.join(self.prefix(0), "drive_c", "TR99"), ignore_errors=True)

        # 1. Installs all three.
        rc, out, hosts = self.play(good, 3)
        if rc != 0:
            fail("prva instalacija nije uspela", out)
        for i, host in enumerate(HOSTS):
            if hosts[host]["changed"] == 0 or hosts[host]["failed"] != 0:
                fail("prva instalacija: %s %s" % (host, hosts[host]), out)
            s = self.status(i)
            if not s["installed"] or s["installed_version"] != "2.1" or s["last_run"]["exit_code"] != 0:
                fail("prva instalacija: stanje %s: %s" % (host, s), out)

        with open("/etc/locale.gen") as f:
            if not re.search(r"^sr_RS@latin UTF-8\s*$", f.read(), re.M):
                fail("/etc/locale.gen ne navodi lokal paketa (red \"sr_RS@latin UTF-8\")", out)

        # 2. Nothing to do: no host changed.
        rc, out, hosts = self.play(good, 3)
        if rc != 0 or any(hosts[h]["changed"] != 0 or hosts[h]["failed"] != 0 for h in HOSTS):
            fail("drugo pokretanje je nesto promenilo: %s" % hosts, out)

        # 2a. A regional value changed on ws1: put back there alone.
        self.change_regional(0)
        s = self.status(0)
        if s["regional_values"] is None or s["regional_values"]["as_installed"] is not False \
                or s["regional_values"]["changed"] != ["sShortDate"]:
            fail("status ne vidi promenjeno sShortDate: %s" % s)
        rc, out, hosts = self.play(good, 3)
        if rc != 0 or hosts["ws1"]["changed"] != 1 or hosts["ws2"]["changed"] or hosts["ws3"]["changed"]:
            fail("regionalna podesavanja: samo ws1 je trebalo da se promeni: %s" % hosts, out)
        for i in range(3):
            r = self.status(i)["regional_values"]
            if r is None or r["as_installed"] is not True or r["found"]["sShortDate"] != "dd.MM.yy":
                fail("regionalna podesavanja %s: %s" % (HOSTS[i], r), out)

        # 3. A new version upgrades all three (type 1 with the Vault password),
        #    with Ansible at its most talkative.
        rc, out, hosts = self.play(v2, 3, on_host=True, verbosity="-vvv")
        if rc != 0:
            fail("UPGRADE na 2.2 nije uspeo", out)
        for i, host in enumerate(HOSTS):
            s = self.status(i)
            if hosts[host]["changed"] == 0 or s["installed_version"] != "2.2-ci" or s["backup_generations"] != [1]:
                fail("UPGRADE na 2.2: %s %s %s" % (host, hosts[host], s), out)
            if s["installed_record"]["run"] != "upgrade":
                fail("UPGRADE na 2.2: zapis %s" % s, out)

        # 4. A program of the package runs on ws2: it fails alone, the others go on.
        self.program_running(1)
        rc, out, hosts = self.play(v3, 3, on_host=True)
        if rc == 0 or hosts["ws2"]["failed"] != 1:
            fail("ws2 je trebalo da bude odbijen", out)
        if IN_USE not in out or "Odbijeno, bez izmena (izlazni kod 2)" not in out:
            fail("odbijanje ws2 ne navodi razlog", out)
        for i in (0, 2):
            host = HOSTS[i]
            if hosts[host]["failed"] != 0 or self.status(i)["installed_version"] != "2.3-ci":
                fail("%s je trebalo da bude UPGRADE-ovan: %s" % (host, hosts[host]), out)
        s = self.status(1)
        if s["installed_version"] != "2.2-ci" or s["backup_generations"] != [1] or not s["programs_running"]:
            fail("ws2 je promenjen: %s" % s, out)

        # 5. A medium without one add-on file, copied to the hosts; ws3 has an
        #    interrupted upgrade. The program on ws2 has been closed.
        for p in self.sleepers:
            p.send_signal(signal.SIGKILL)
            p.wait()
        self.sleepers = []
        v4 = self.medium("medium-4", "2.4-ci", True)
        os.remove(os.path.join(v4, "Dodaci", "Izvestaji.ini"))
        self.interrupted_upgrade(2, v3)
        rc, out, hosts = self.play(v4, 3)
        if rc != 0:
            fail("UPGRADE na 2.4 nije uspeo", out)
        if "Prekinuto pokretanje vraceno" not in out:
            fail("uloga ne javlja sta je uradila sa prekinutim pokretanjem", out)
        want = self.sums(v4)
        for i, host in enumerate(HOSTS):
            folder = os.path.join(self.base, host, "medium")
            if self.sums(folder) != want or os.path.exists(os.path.join(folder, "Dodaci", "Izvestaji.ini")):
                fail("medijum na %s nije tacno novi medijum" % host, out)
            s = self.status(i)
            if s["installed_version"] != "2.4-ci" or s["journal"] is not None:
                fail("UPGRADE na 2.4: %s %s %s" % (host, hosts[host], s), out)

        # 6. An older medium is refused on every host.
        rc, out, hosts = self.play(v2, 3)
        if rc == 0 or any(hosts[h]["failed"] != 1 for h in HOSTS):
            fail("stariji medijum je trebalo da bude odbijen: %s" % hosts, out)
        if "je stariji od instaliranog paketa" not in out or "tarvel04_allow_downgrade" not in out:
            fail("odbijanje starijeg medijuma ne kaze zasto", out)
        for i, host in enumerate(HOSTS):
            if self.status(i)["installed_version"] != "2.4-ci":
                fail("stariji medijum je instaliran na %s" % host, out)
            folder = os.path.join(self.base, host, "medium")
            if self.sums(folder) != want or os.path.exists(folder + ".nov"):
                fail("odbijeni stariji medijum je promenio medijum na %s" % host, out)

        # 7. The database tool outlives the run that left it running.
        v5 = self.medium("medium-5", "2.5-ci", True)
        rc, out, hosts = self.play(v5, 3, extra={"TARVEL_DASTEL_MS": "20000"}, variables={"tarvel04_tool_wait": 2})
        if rc == 0 or any(hosts[h]["failed"] != 1 for h in HOSTS) or "izlazni kod 4" not in out:
            fail("alat za nadogradnju baze je trebalo da radi i posle --tool-wait: %s" % hosts, out)
        done = [os.path.join(self.prefix(i), "drive_c", "tarvel", "Prog", "Security", "dastel.log") for i in range(3)]
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline and not all(os.path.exists(d) for d in done):
            time.sleep(1)
        for i, d in enumerate(done):
            if not os.path.exists(d) or "baza nadogradjena" not in open(d, errors="replace").read():
                fail("alat za nadogradnju baze na %s nije zavrsio posao posle pokretanja" % HOSTS[i], out)

        for out in self.outputs:
            if self.password in out:
                fail("sifra se pojavila u izlazu Ansible-a", out)
        print("ok: %d pokretanja ansible-playbook" % len(self.outputs))

    def cleanup(self):
        for p in self.sleepers:
            p.send_signal(signal.SIGKILL)
            p.wait()
        self.remove_users()
        shutil.rmtree(self.base, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--medium", required=True)
    ap.add_argument("--ansible", required=True)
    ap.add_argument("--lozinka", required=True)
    args = ap.parse_args()
    if os.geteuid() != 0:
        print("preskoceno: test pravi korisnike (useradd) i trazi root")
        return SKIP
    if not shutil.which("ansible-playbook"):
        print("preskoceno: ansible-playbook nije instaliran (scripts/deps.sh ga instalira)")
        return SKIP
    r = Rollout(args)
    try:
        r.run()
    finally:
        r.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())

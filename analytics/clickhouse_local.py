"""A throwaway ClickHouse server on 127.0.0.1: its own configuration, data folder and free ports.

Used by the tests and by `dashboards.py --local`. Nothing of the machine's own server is touched.
"""
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

CONFIG = """<?xml version="1.0"?>
<yandex>
    <logger><level>warning</level><log>{root}/log/server.log</log><errorlog>{root}/log/error.log</errorlog>
        <size>10M</size><count>1</count></logger>
    <listen_host>127.0.0.1</listen_host>
    <http_port>{http_port}</http_port>
    <tcp_port>{tcp_port}</tcp_port>
    <max_connections>64</max_connections>
    <keep_alive_timeout>3</keep_alive_timeout>
    <uncompressed_cache_size>8589934592</uncompressed_cache_size>
    <mark_cache_size>104857600</mark_cache_size>
    <path>{root}/data/</path>
    <tmp_path>{root}/tmp/</tmp_path>
    <user_files_path>{root}/user_files/</user_files_path>
    <users_config>{root}/users.xml</users_config>
    <default_profile>default</default_profile>
    <default_database>default</default_database>
    <mlock_executable>false</mlock_executable>
</yandex>
"""

# Only the local user on the loopback address; the test server holds nothing worth a password.
USERS = """<?xml version="1.0"?>
<yandex>
    <profiles><default><max_memory_usage>2000000000</max_memory_usage></default></profiles>
    <users><default><password></password><networks><ip>127.0.0.1</ip><ip>::1</ip></networks>
        <profile>default</profile><quota>default</quota></default></users>
    <quotas><default><interval><duration>3600</duration><queries>0</queries><errors>0</errors>
        <result_rows>0</result_rows><read_rows>0</read_rows><execution_time>0</execution_time></interval></default></quotas>
</yandex>
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ServerUnavailable(Exception):
    pass


class LocalClickHouse:
    def __init__(self, root=None):
        self.server = shutil.which("clickhouse-server") or shutil.which("clickhouse")
        self.client = shutil.which("clickhouse-client")
        if not self.server or not self.client:
            raise ServerUnavailable("clickhouse-server or clickhouse-client is not installed (scripts/install-deps)")
        self.own_root = root is None
        self.root = root or tempfile.mkdtemp(prefix="petpen-clickhouse-")
        for d in ("log", "data", "tmp", "user_files"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        self.http_port = free_port()
        self.tcp_port = free_port()
        self.proc = None

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.http_port

    def start(self, timeout=30):
        with open(os.path.join(self.root, "config.xml"), "w") as f:
            f.write(CONFIG.format(root=self.root, http_port=self.http_port, tcp_port=self.tcp_port))
        with open(os.path.join(self.root, "users.xml"), "w") as f:
            f.write(USERS)
        args = [self.server]
        if os.path.basename(self.server) == "clickhouse":
            args.append("server")
        args.append("--config-file=" + os.path.join(self.root, "config.xml"))
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.root)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise ServerUnavailable("clickhouse-server exited with %d; see %s/log" % (self.proc.returncode, self.root))
            try:
                if urllib.request.urlopen(self.url + "ping", timeout=1).read().strip() == b"Ok.":
                    return
            except (urllib.error.URLError, ConnectionError, OSError):
                pass
            time.sleep(0.1)
        self.stop()
        raise ServerUnavailable("clickhouse-server did not answer within %ds" % timeout)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def cleanup(self):
        self.stop()
        if self.own_root:
            shutil.rmtree(self.root, ignore_errors=True)

    def client_args(self, *extra):
        return [self.client, "--host", "127.0.0.1", "--port", str(self.tcp_port)] + list(extra)

    def query(self, sql):
        out = subprocess.run(self.client_args("--query", sql), capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError("clickhouse-client: " + out.stderr.strip())
        return out.stdout

    def run_file(self, path):
        with open(path, "rb") as f:
            out = subprocess.run(self.client_args("--multiquery"), stdin=f, capture_output=True)
        if out.returncode != 0:
            raise RuntimeError("clickhouse-client %s: %s" % (path, out.stderr.decode(errors="replace").strip()))
        return out.stdout.decode()

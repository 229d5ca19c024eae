"""The environment the scripts build, registered as a Jupyter kernel as
docs/python.md says, runs Lexaret in a notebook."""
import json
import subprocess
import sys

import pytest

jupyter_client = pytest.importorskip("jupyter_client")
pytest.importorskip("ipykernel")


def test_the_venv_as_a_jupyter_kernel(tmp_path, monkeypatch):
    subprocess.run([sys.executable, "-m", "ipykernel", "install", "--prefix", str(tmp_path), "--name", "lexaret",
                    "--display-name", "Python (Lexaret)"], check=True, capture_output=True)
    spec = tmp_path / "share" / "jupyter" / "kernels" / "lexaret"
    assert json.loads((spec / "kernel.json").read_text())["argv"][0] == sys.executable
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path / "share" / "jupyter"))
    from jupyter_client.manager import start_new_kernel
    manager, client = start_new_kernel(kernel_name="lexaret")
    try:
        seen = []
        reply = client.execute_interactive(
            "import lexaret; print(lexaret.__version__, lexaret.per_text(texts=['a b a', 'c'], lag=2)['tokens'].sum())",
            timeout=60, output_hook=lambda m: seen.append(m["content"].get("text", "")))
        assert reply["content"]["status"] == "ok"
        import lexaret
        assert "".join(seen).split() == [lexaret.__version__, "4"]
    finally:
        client.stop_channels()
        manager.shutdown_kernel(now=True)

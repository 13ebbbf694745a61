"""Where a host keeps vorla.ini: in a per-user folder the player can write, unless the
bundle is portable.

The bundle may sit in a folder its user cannot write (C:\\Program Files), where every save of
the settings would fail. So the settings live in the per-user configuration folder, unless
a file named portable.txt lies beside VorlaRecomp: then they stay in the bundle, as players
of portable ports expect. A host's own option (the stand-in's --ini) goes before both.
"""

from __future__ import annotations

import os
import sys
from typing import Optional

from .discovery import PathLike

APP_FOLDER = "VorlaRecomp"  # the per-user folder's name
SETTINGS_FILE = "vorla.ini"
PORTABLE_MARK = "portable.txt"

# The bundle this package sits in: <bundle>/app/vorla_ui.
_BUNDLE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def user_settings_folder() -> str:
    """%APPDATA%\\VorlaRecomp on Windows; elsewhere $XDG_CONFIG_HOME/VorlaRecomp, or
    ~/.config/VorlaRecomp when that is unset, empty or not an absolute path."""
    if sys.platform == "win32":
        base = os.environ.get("APPDATA") or os.path.join(os.path.expanduser("~"), "AppData", "Roaming")
    else:
        base = os.environ.get("XDG_CONFIG_HOME", "")
        if not os.path.isabs(base):
            base = os.path.join(os.path.expanduser("~"), ".config")
    return os.path.join(base, APP_FOLDER)


def default_settings_path(bundle: Optional[PathLike] = None) -> str:
    """The settings file of a host in `bundle` (default: the bundle of this package):
    <bundle>/vorla.ini when <bundle>/portable.txt exists, else vorla.ini in the per-user
    folder, which is created when missing (OSError when it cannot be)."""
    folder = os.fspath(bundle) if bundle is not None else _BUNDLE
    if os.path.isfile(os.path.join(folder, PORTABLE_MARK)):
        return os.path.join(folder, SETTINGS_FILE)
    user = user_settings_folder()
    os.makedirs(user, exist_ok=True)
    return os.path.join(user, SETTINGS_FILE)

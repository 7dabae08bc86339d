# SPDX-License-Identifier: GPL-3.0-or-later
# Loaded by Orca from the preferences folder that orca_speech_under_xvfb.sh gives it: every
# utterance Orca hands to speech, written out as it goes to the file KYMALO_SPEECH_LOG names, one a
# line ("SPEECH OUTPUT: '...'"). Orca keeps that log itself, in memory; this only shows it to the
# test, which needs no synthesizer.
import logging
import os

_handler = logging.FileHandler(os.environ["KYMALO_SPEECH_LOG"], encoding="utf-8")
_handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(_handler)

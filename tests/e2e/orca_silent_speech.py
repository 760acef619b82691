"""A speech server for Orca that says nothing. Orca writes each utterance to its debug log
("SPEECH OUTPUT: ...") before it hands it to its server, and the end-to-end test reads the log;
so speech is on as for a user, without a speech synthesizer or a sound device. Loaded as Orca
starts its speech, it also makes the log written line by line, so the test reads each utterance
as it is said."""
from orca import debug, speechserver

if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []

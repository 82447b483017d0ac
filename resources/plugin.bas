REM Plug-in macros of Qarvo Document Converter COM.
REM
REM With "Run plug-in macro" ticked (/plugin on the command line) this module
REM is imported into every document the converter opens: BeforeConversion runs
REM before the document is saved or printed, AfterConversion afterwards.
REM ThisComponent is the document being converted. Both Subs must exist.
REM A run-time error fails the file with an error line naming the macro.
REM
REM This example records in the document's properties that it was converted,
REM so that the destination file carries the note. Changes made in
REM AfterConversion reach the destination only if the macro saves them itself:
REM after a save format the office also opens, ThisComponent is the converted
REM document and ThisComponent.store() writes the destination.

Sub BeforeConversion
    Dim properties As Object
    properties = ThisComponent.getDocumentProperties()
    If properties.Subject = "" Then
        properties.Subject = "Converted by Qarvo Document Converter COM"
    End If
End Sub

Sub AfterConversion
End Sub

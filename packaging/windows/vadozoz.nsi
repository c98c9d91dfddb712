; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows setup: a per-user install with no administrator rights, a
; Start menu entry, a desktop shortcut if asked for (unticked; /DESKTOP on
; the command line ticks it), and an uninstaller in "Apps and features".
; build.sh defines VERSION, VI_VERSION, PUBLISHER (a name), CONTACT and
; HOMEPAGE (either may be empty), STAGE (the staged program and licence)
; and OUTFILE.

Unicode true
; Wine here and Windows on every machine we target are 64-bit.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; The installed files get their dates from the staged files, which carry
; the commit's date, so nothing of the build machine's clock is stored.
SetDateSave on
; A file that cannot be written fails the install (silent runs too) instead
; of being skipped.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Vadozoz"
!define PROGRAM "Vadozoz_10.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A second install goes over the first, wherever that one was put.
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VI_VERSION}"
VIFileVersion "${VI_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" `${PUBLISHER}`
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${STAGE}\vadozoz.ico"
!define MUI_UNICON "${STAGE}\vadozoz.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Windows' own language where it is Italian, English (the first) elsewhere.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

LangString Running ${LANG_ITALIAN} "Vadozoz è aperto ($R9\${PROGRAM}).$\r$\nChiudilo con Esci, così il log viene salvato, poi premi Riprova."
LangString Running ${LANG_ENGLISH} "Vadozoz is running ($R9\${PROGRAM}).$\r$\nClose it with Esci, so that the log is saved, then press Retry."
LangString OldCopy ${LANG_ITALIAN} "La copia di Vadozoz in $R9 non si può rimuovere."
LangString OldCopy ${LANG_ENGLISH} "The copy of Vadozoz in $R9 cannot be removed."
LangString Failed ${LANG_ITALIAN} "Installazione non riuscita: Vadozoz non è stato installato del tutto."
LangString Failed ${LANG_ENGLISH} "The setup failed: Vadozoz is not wholly installed."
LangString NotRemoved ${LANG_ITALIAN} "Non è stato possibile rimuovere tutti i file di Vadozoz."
LangString NotRemoved ${LANG_ENGLISH} "Not every file of Vadozoz could be removed."
LangString Desktop ${LANG_ITALIAN} "Collegamento sul desktop"
LangString Desktop ${LANG_ENGLISH} "Desktop shortcut"
LangString LogsStay ${LANG_ITALIAN} "I log in C:\adif restano dove sono."
LangString LogsStay ${LANG_ENGLISH} "The logs in C:\adif stay where they are."

; A running program file cannot be replaced or deleted on Windows: the user
; closes it (so that the log is saved) instead of the setup stopping it.
; Silent runs give up at once with status 2 and change nothing. The folder
; is in $R9.
!macro WAIT_UNTIL_CLOSED UN
Function ${UN}WaitUntilClosed
  ${Do}
    ${IfNot} ${FileExists} "$R9\${PROGRAM}"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$R9\${PROGRAM}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Section "Vadozoz" Main
  SectionIn RO
  StrCpy $R9 $INSTDIR
  Call WaitUntilClosed
  ; %LOCALAPPDATA%\Programs is the user's, unless a setup of ours made it:
  ; then the uninstaller takes it away again once it is empty.
  ReadRegDWORD $R8 HKCU "${UNINST_KEY}" "ProgramsFolderMade"
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    StrCpy $R8 1
  ${EndIf}
  ; A copy installed elsewhere before is removed first, so that only one
  ; copy is registered and the Start menu entry starts the new one.
  ReadRegStr $R9 HKCU "${UNINST_KEY}" "InstallLocation"
  ${If} $R9 != ""
  ${AndIf} $R9 != $INSTDIR
  ${AndIf} ${FileExists} "$R9\${UNINSTALLER}"
    Call WaitUntilClosed
    ExecWait '"$R9\${UNINSTALLER}" /S _?=$R9' $0
    ${If} $0 != 0
      MessageBox MB_OK|MB_ICONSTOP "$(OldCopy)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    ; Run in place, the old uninstaller cannot remove itself.
    Delete "$R9\${UNINSTALLER}"
    RMDir "$R9"
    ${If} $R8 == 1
      RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
  ${EndIf}

  ; The uninstaller and its key first: a setup that fails half-way leaves a
  ; copy that "Apps and features" can remove.
  ClearErrors
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" `${PUBLISHER}`
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  !if "${CONTACT}" != ""
    WriteRegStr HKCU "${UNINST_KEY}" "Contact" `${CONTACT}`
  !endif
  !if "${HOMEPAGE}" != ""
    WriteRegStr HKCU "${UNINST_KEY}" "URLInfoAbout" `${HOMEPAGE}`
  !endif
  SectionGetSize ${Main} $0
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${If} $R8 == 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "ProgramsFolderMade" 1
  ${EndIf}

  File "${STAGE}\${PROGRAM}"
  File "${STAGE}\LICENSE.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
  ; A file that cannot be written stops the setup by itself; the uninstaller,
  ; a registry value or the shortcut only raise this flag.
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "$(Failed)"
  ${EndIf}
  DetailPrint "$(LogsStay)"
SectionEnd

Section /o "$(Desktop)" Desktop
  ClearErrors
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "$(Failed)"
  ${EndIf}
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${Desktop}
  ${EndIf}
FunctionEnd

; Only what the setup put there: the folder goes only if nothing else is in
; it, and the logs in C:\adif are never touched.
Section "Uninstall"
  StrCpy $R9 $INSTDIR
  Call un.WaitUntilClosed
  ClearErrors
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\LICENSE.txt"
  ; What is left is still registered, for another try.
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "$(NotRemoved)"
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ReadRegDWORD $0 HKCU "${UNINST_KEY}" "ProgramsFolderMade"
  ${If} $0 == 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey HKCU "${UNINST_KEY}"
  DetailPrint "$(LogsStay)"
SectionEnd

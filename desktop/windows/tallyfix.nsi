; The Windows installer: Tallyfix.exe for the user alone, without
; administrator rights, with a Start menu entry and an uninstaller.
; makensis -DVERSION=2.0 -DPROGRAM64=... -DPROGRAM32=... -DLICENSE=... -DOUTFILE=...
; [-DTARGET=amd64-unicode] tallyfix.nsi
; The installer itself is 32-bit, so it runs on either Windows; TARGET builds
; it as 64-bit, for a check where only a 64-bit Wine runs.
!ifdef TARGET
  Target "${TARGET}"
!endif
Unicode true
!include "x64.nsh"

Name "Tallyfix"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tallyfix"
SetCompressor /SOLID lzma
ShowInstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallyfix"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tallyfix"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The 64-bit program where Windows is 64-bit.
  !if ${NSIS_PTR_SIZE} > 4
    File "/oname=Tallyfix.exe" "${PROGRAM64}"
  !else
    ${If} ${RunningX64}
      File "/oname=Tallyfix.exe" "${PROGRAM64}"
    ${Else}
      File "/oname=Tallyfix.exe" "${PROGRAM32}"
    ${EndIf}
  !endif
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tallyfix.lnk" "$INSTDIR\Tallyfix.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tallyfix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tallyfix developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tallyfix.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tallyfix.lnk"
  Delete "$INSTDIR\Tallyfix.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; comment
File1 = http://a.example/
Title1 = Réseau
File2=file:///etc/passwd
FileX=http://x.example/
File4294967296=http://big.example/
[other]
File4=http://z.example/
